// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/application.h"

#include "core/disabled_window.h"
#include "core/x11.h"

#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScopeGuard>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <thread>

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

void useDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void applyFontPixelSizes(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        const QVariant size = widget->property("fontPixelSize");
        if (!size.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
}

// The windows are laid out for Liberation Sans (Arial's metrics). Without it
// fontconfig gives another family, mostly a wider one: every font is then
// condensed until a reference line is narrower than in Liberation Sans, so
// that the captions still fit. Narrower, not as wide: where the family has no
// condensed face, Qt stretches the glyphs itself and rounds each advance, and
// a caption as wide as designed ran a pixel over.
static void condenseFallbackFont(QApplication& app)
{
    const QString designed = QStringLiteral("Liberation Sans");
    QFont font(designed);
    font.setPixelSize(11);
    const QString family = QFontInfo(font).family();
    if (family == designed)
        return;
    qWarning("Liberation Sans is missing (install the package fonts-liberation); the captions use %s",
             qPrintable(family));
    const QString reference = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    constexpr int ReferenceWidth = 209; // in Liberation Sans at 11 pixels
    constexpr int NarrowestStretch = 50;
    int stretch = 100;
    while (stretch > NarrowestStretch && QFontMetrics(font).horizontalAdvance(reference) >= ReferenceWidth)
        font.setStretch(--stretch);
    if (stretch == 100)
        return;
    // The windows' fonts name a family and a size only, so they inherit it.
    QFont condensed = app.font();
    condensed.setStretch(stretch);
    app.setFont(condensed);
}

QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display))
{
    if (!chosen.isEmpty() || !wayland || display.isEmpty() || !hasStayOnTopLayer(display))
        return {};
    return QByteArrayLiteral("xcb");
}

bool x11HasStayOnTopLayer(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const xcb_atom_t supported = x11Atom(connection, "_NET_SUPPORTED", true);
    const xcb_atom_t above = x11Atom(connection, "_NET_WM_STATE_ABOVE", true);
    if (supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint32_t> atoms = x11Property32(connection, root, supported, XCB_ATOM_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), above) != atoms.end();
}

void choosePlatform()
{
    // Where Qt prefers Wayland to X11.
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    const QByteArray platform =
        preferredPlatform(qgetenv("QT_QPA_PLATFORM"), wayland, qgetenv("DISPLAY"), &x11HasStayOnTopLayer);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

static std::jthread fontConfiguration;

void startFontConfiguration()
{
    fontConfiguration = std::jthread([] { FcInit(); });
}

static void initResources()
{
    Q_INIT_RESOURCE(zaverida);
}

// By its suffix: named "jpeg", a ".jpg" file makes Qt 6.4 load the image
// plugins before the JPEG one (GIF, ICO) to ask each whether it reads it.
static QImage readSplashPicture()
{
    return QImageReader(QStringLiteral(":/splash.jpg")).read();
}

static std::future<QImage> pendingSplashPicture;

QImage splashPicture()
{
    return pendingSplashPicture.valid() ? pendingSplashPicture.get() : readSplashPicture();
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_title(applicationTitle(applicationFilePath()))
{
    setDesktopFileName(QStringLiteral(ZAVERIDA_APP_ID));
    initResources();
    pendingSplashPicture = std::async(std::launch::async, readSplashPicture);
    loadQtTranslations();
    useDesignFonts();
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    condenseFallbackFont(*this);
    // From the array: read as a file, the icon would make Qt load every image
    // format plugin to find its reader.
    setWindowIcon(QIcon(QPixmap(MAINICON)));
    // Only the main form's close and the main window's close query end the program.
    setQuitOnLastWindowClosed(false);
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
