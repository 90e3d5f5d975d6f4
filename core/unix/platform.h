// SPDX-License-Identifier: GPL-3.0-or-later
// The Unix desktops' choice between their two window systems: X11 through
// Xwayland where a Wayland session has one that keeps windows on top, so
// that the window rules hold there too.
#pragma once

#include <QByteArray>

// The platform plugin to ask Qt for: X11 where the user chose none, Qt would
// take Wayland (`wayland`: a Wayland display or session is named) and the X
// server named by DISPLAY has a window manager with a stay-on-top layer.
// Empty: Qt's own choice stands. Outside Wayland Qt takes X11 itself, and the
// server is not asked.
QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display));
