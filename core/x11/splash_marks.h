// SPDX-License-Identifier: GPL-3.0-or-later
// The splash's marks on X11: no taskbar or pager entry, close alone of the
// window manager's actions, and its place taken back whenever the window
// manager moves it.
#pragma once

#include <xcb/xcb.h>

class QWidget;

// Before the window is first shown, at the place it is shown at.
void markX11Splash(QWidget* splash, xcb_connection_t* connection);
