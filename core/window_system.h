// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows need from the window system beyond Qt's flags: marks for
// a window that stands in front of the program without being a window of its
// own (the splash), activation that the window managers let through, the
// splash kept in front of the main window, Qt's idea of a window's place kept
// to the server's, and the window manager's actions on a disabled window
// blocked. One implementation per window system (core/x11/, core/wayland/,
// core/windows/); the platform's folder (core/unix/, core/windows/) chooses
// the one the application runs on. Where a window system needs nothing
// beyond Qt, Qt's own behaviour stands.
#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class QWindow;
class WindowActionBlock;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Starts what the program's life needs beyond Qt, until the object
    // returned ends (before the application object); null where nothing
    // does. Calls back with each of the program's windows that gets the
    // keyboard focus where Qt's activation events may not tell it.
    virtual std::unique_ptr<QObject> start(std::function<void(QWindow*)> focusEntered);

    // The splash's window type: one that window managers activate when it is
    // shown, and that the splash's marks keep off the taskbar.
    virtual Qt::WindowType splashType() const;

    // Before the splash is first shown: no taskbar or pager entry of its own,
    // close alone of the window manager's actions, and the place it is shown
    // at kept.
    virtual void markSplash(QWidget* splash);

    // Keeps Qt's idea of where the window lies to the window system's, from
    // the window's next mapping on, for as long as it lives.
    virtual void followServerGeometry(QWidget* window);

    // The window is shown without taking the activation: the disabled main
    // window, which the window manager must not activate.
    virtual void showWithoutActivation(QWidget* window);

    // Once both are shown: the stay-on-top splash kept in front of the main
    // window, where the window system has no stay-on-top layer.
    virtual void keepInFront(QWidget* splash, QWidget* window);

    // Asks for the window's activation in a way the window manager lets
    // through, also after the user clicked another of the program's windows.
    virtual void requestActivation(QWidget* window);

    // The window manager's actions on the disabled window blocked, until the
    // block is released.
    virtual std::unique_ptr<WindowActionBlock> blockActions(QWidget* window) = 0;
};

// The window system the application runs on, chosen once the application
// object exists.
WindowSystem& windowSystem();
