#include "ui/form1.h"

#include "ui_Form1.h"

#include <QApplication>
#include <QCloseEvent>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>())
{
    m_ui->setupUi(this);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TForm1::FormCloseQuery(bool& canClose)
{
    (void)canClose;
    QApplication::quit();
}
