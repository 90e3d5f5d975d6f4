// SPDX-License-Identifier: GPL-3.0-or-later
// What the window system is told beyond Qt's flags: about a window that
// stands in front of the program without being a window of its own (the
// splash), and the activation of a window that must have it.
#pragma once

#include <QtGui/qtguiglobal.h>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class QWindow;

// No taskbar or pager entry of its own, close alone of the window manager's
// functions, and the place it is shown at kept. Before the window is first
// shown, at that place; where the window
// system knows no such marks (Wayland; on Windows the splash's tool type keeps
// it off the taskbar), nothing changes.
void markStandIn(QWidget* window);

// Asks for the window's activation as a pager does: the window managers'
// focus-stealing prevention (KWin's, openbox's) lets such a request through,
// where it refuses the application's own after the user has clicked
// another of its windows. On Wayland with a token the compositors grant
// (core/wayland_activation.h). Qt's own request elsewhere.
void requestActivation(QWidget* window);

// Starts what the activation needs beyond Qt's own request (on Wayland:
// core/wayland_activation.h), until the object returned ends; null where
// nothing does. Calls back with each of the program's windows that gets the
// keyboard focus where Qt's activation events may not tell it.
std::unique_ptr<QObject> startActivation(std::function<void(QWindow*)> focusEntered);
