/*
 * Reports an exception's text, read as UTF-8, in a critical box over the active window.
 */
#include "app/application.h"

#include <QMessageBox>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

void Application::handleException(const std::exception& error)
{
    QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(error.what()));
}
