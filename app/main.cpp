#include "ui/form1.h"

#include "app/application.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    Form1 = new TForm1;
    Form1->showMaximized();
    const int code = app.exec();
    delete Form1;
    return code;
}
