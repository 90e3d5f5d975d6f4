#include "ui/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Form1 = new TForm1;
    Form1->showMaximized();
    const int code = app.exec();
    delete Form1;
    return code;
}
