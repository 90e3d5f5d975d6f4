#include "core/application.h"

#include "core/disabled_window.h"

#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMessageBox>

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

void useDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

static void initResources()
{
    Q_INIT_RESOURCE(zaverida);
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_title(applicationTitle(applicationFilePath()))
{
    initResources();
    useDesignFonts();
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON.xpm")));
    // Only the main form's close and the main window's close query end the program.
    setQuitOnLastWindowClosed(false);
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
        m_mainForm->activateWindow();
}

void Application::terminate()
{
    exit(0);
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
    if (event->type() == QEvent::Close && event->isAccepted() && m_mainForm
        && receiver == m_mainForm.data())
        terminate();
    if (event->type() == QEvent::WindowActivate && receiver->isWidgetType())
        refuseActivation(static_cast<QWidget*>(receiver));
    return result;
}
