// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 window system: the window manager is told through the windows'
// properties (EWMH, ICCCM, Motif hints) and asked through client messages
// to the root window, on Qt's connection.
#pragma once

#include "core/window_system.h"

#include <QByteArray>

#include <memory>

// Null where the application does not run on X11.
std::unique_ptr<WindowSystem> x11WindowSystem();

// Whether the window manager of the X server named by the display
// announces _NET_WM_STATE_ABOVE; false when the server cannot be reached.
// Before the application object exists.
bool x11HasStayOnTopLayer(const QByteArray& display);
