#include "core/application.h"
#include "app/startup.h"
#include "ui/accessibility.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    installAccessibility();
    return runProgram(app);
}
