#include "core/application.h"
#include "app/startup.h"

int main(int argc, char* argv[])
{
    choosePlatform();
    Application app(argc, argv);
    return runProgram(app);
}
