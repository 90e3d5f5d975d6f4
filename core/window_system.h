// SPDX-License-Identifier: GPL-3.0-or-later
// What the window system is told beyond Qt's flags: about a window that
// stands in front of the program without being a window of its own (the
// splash), and the activation of a window that must have it.
#pragma once

#include <QtGui/qtguiglobal.h>

class QWidget;

// No taskbar or pager entry of its own, close alone of the window manager's
// functions, and the place it is shown at kept. Before the window is first
// shown, at that place; where the window
// system knows no such marks (Wayland; on Windows the splash's tool type keeps
// it off the taskbar), nothing changes.
void markStandIn(QWidget* window);

// Asks for the window's activation as a pager does: the window managers'
// focus-stealing prevention (KWin's, openbox's) lets such a request through,
// where it refuses the application's own after the user has clicked
// another of its windows. Qt's own request elsewhere.
void requestActivation(QWidget* window);
