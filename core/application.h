// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the program's title, the default handler for an
// exception that escapes an event handler, the main-form rule, the font
// mapping that keeps the windows' layout without the fonts they were designed
// with, Qt's own texts in the system's language; and the platform choice made
// before it exists.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <exception>
#include <utility>

// The executable's file name without its folder, cut at its first dot, every
// character after the first in lower case.
QString applicationTitle(const QString& executablePath);

// The message as the default handler shows it: a full stop is added when the
// last character's code is above the full stop's; an empty message stays empty.
QString withFullStop(const QString& message);

// The windows name the fonts they were designed with ("MS Sans Serif",
// "Arial"); maps both to a family with the same metrics.
void useDesignFonts();

// Gives every widget of the window whose dynamic property fontPixelSize holds
// a size that pixel size; the widgets inside inherit it. The font property of
// the window descriptions has none, and a style sheet's would wrap every
// widget below in a style-sheet style, with rules and caches for each (0.4 MB
// for the main window).
void applyFontPixelSizes(QWidget* window);

// The platform plugin to ask Qt for, before the application object exists:
// X11 where the user chose none, Qt would take Wayland (`wayland`: a Wayland
// display or session is named) and the X server named by DISPLAY has a window
// manager with a stay-on-top layer, so that the window rules hold in a Wayland
// session through Xwayland too. Empty: Qt's own choice stands. Outside Wayland
// Qt takes X11 itself, and the server is not asked.
QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display));

// Whether the X server's window manager announces _NET_WM_STATE_ABOVE;
// false when the server cannot be reached.
bool x11HasStayOnTopLayer(const QByteArray& display);

// Sets QT_QPA_PLATFORM to the preferred platform, if any.
void choosePlatform();

// Has fontconfig read its configuration and font caches on a thread of its
// own while the application object connects to the display; the application
// object waits for it before it matches its first font. fontconfig is
// thread-safe, so Qt may ask it meanwhile.
void startFontConfiguration();

// The splash picture, the progressive JPEG among the resources. The
// application object starts decoding it on a thread of its own, so that it
// overlaps the rest of the start-up; taken once, later calls decode it anew.
QImage splashPicture();

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    QString title() const { return m_title; }

    // The default handler: a critical box with the message, the title as caption.
    void handleException(const std::exception& error);

    // The first form registered is the main form while it lives: its close
    // ends the program.
    void setMainForm(QWidget* form);
    QWidget* mainForm() const { return m_mainForm; }

    // Asks the event loop to end once the current event is handled.
    void terminate();

    // Last resort for an exception that escaped an event handler unguarded.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void refuseActivation(QWidget* window);
    // Qt's own texts (a text's menu, the buttons of a box) in the system's
    // language; the program's own stay Russian.
    void loadQtTranslations();

    QString m_title;
    QPointer<QWidget> m_mainForm;
};

// Runs an event handler's body; an exception that escapes it goes to the
// default handler and the program carries on. Qt's frames never see it.
template <typename Body>
void guardHandler(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        // Widgets may also live under a plain QApplication (tests, benchmarks).
        if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
            app->handleException(error);
        else
            qCritical("%s", error.what());
    }
}
