// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's idea of where a window lies, kept to the X server's. Qt reads a
// window's place from its ConfigureNotify events; one that Qt handles while
// the window manager is still framing the window gives the frame's interim
// place, and no later event corrects it, so assistive technology would point
// and click beside the window. Each time the window is mapped, its place as
// the server has it then (the window manager's placement included) is handed
// to Qt.
#pragma once

#include <xcb/xcb.h>

class QWidget;

// From the window's next mapping on, for as long as it lives.
void followX11ServerGeometry(QWidget* window, xcb_connection_t* connection);
