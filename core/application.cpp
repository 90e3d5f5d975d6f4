// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/application.h"

#include "core/disabled_window.h"
#include "core/fonts.h"
#include "core/window_system.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <QWindow>

#include "resources/MAINICON.xpm"

QString applicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    const QString stem = name.left(name.indexOf(u'.'));
    if (stem.isEmpty())
        return stem;
    // The first character may be a surrogate pair; it is kept whole.
    const qsizetype first = stem.front().isHighSurrogate() && stem.size() > 1 ? 2 : 1;
    return stem.left(first) + stem.mid(first).toLower();
}

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_title(applicationTitle(applicationFilePath()))
{
    setDesktopFileName(QStringLiteral(ZAVERIDA_APP_ID));
    loadQtTranslations();
    setUpApplicationFonts(*this);
    // From the array: read as a file, the icon would make Qt load every image
    // format plugin to find its reader.
    setWindowIcon(QIcon(QPixmap(MAINICON)));
    // Only the main form's close and the main window's close query end the program.
    setQuitOnLastWindowClosed(false);
    // A focus given to a window without Qt reporting its activation is
    // refused as well.
    m_windowSystemRun = windowSystem().start([this](QWindow* window) {
        for (QWidget* widget : topLevelWidgets())
            if (widget->windowHandle() == window)
                refuseActivation(widget);
    });
}

void Application::loadQtTranslations()
{
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
}

void Application::handleException(const std::exception& error)
{
    QMessageBox::critical(activeWindow(), m_title, withFullStop(QString::fromUtf8(error.what())));
}

void Application::setMainForm(QWidget* form)
{
    if (m_mainForm.isNull())
        m_mainForm = form;
}

void Application::refuseActivation(QWidget* window)
{
    // The window manager may focus a disabled window on a click on its frame;
    // like a disabled window elsewhere, it passes the activation on.
    if (window->isWindow() && !isWindowEnabled(window) && m_mainForm && m_mainForm != window
        && m_mainForm->isVisible() && isWindowEnabled(m_mainForm))
        windowSystem().requestActivation(m_mainForm);
}

void Application::terminate()
{
    exit(0);
}

bool Application::event(QEvent* event)
{
    // Qt's own handling would ask every window to close and keep running at
    // the first refusal, which the disabled main window gives; the program
    // never asks for the quit itself.
    if (event->type() == QEvent::Quit) {
        terminate();
        return true;
    }
    return QApplication::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    try {
        result = QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(error);
        return false;
    }
    applyWindowRules(receiver, event);
    return result;
}

void Application::applyWindowRules(QObject* receiver, const QEvent* event)
{
    if (closesMainForm(receiver, event))
        terminate();
    if (event->type() == QEvent::WindowActivate && receiver->isWidgetType())
        refuseActivation(static_cast<QWidget*>(receiver));
}

// Only once the form has accepted it: its close may be refused.
bool Application::closesMainForm(QObject* receiver, const QEvent* event) const
{
    return event->type() == QEvent::Close && event->isAccepted() && m_mainForm && receiver == m_mainForm.data();
}

void handleEscapedException(const std::exception& error)
{
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
        app->handleException(error);
    else
        qCritical("%s", error.what());
}
