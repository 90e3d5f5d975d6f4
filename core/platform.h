// SPDX-License-Identifier: GPL-3.0-or-later
// The platform plugin Qt is asked for, chosen before the application object
// exists: X11 through Xwayland where a Wayland session has one that keeps
// windows on top, so that the window rules hold there too; and whether there
// is any to show the windows on.
#pragma once

#include <QByteArray>
#include <QtGui/qtguiglobal.h>

// The platform plugin to ask Qt for: X11 where the user chose none, Qt would
// take Wayland (`wayland`: a Wayland display or session is named) and the X
// server named by DISPLAY has a window manager with a stay-on-top layer.
// Empty: Qt's own choice stands. Outside Wayland Qt takes X11 itself, and the
// server is not asked.
QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display));

#if QT_CONFIG(xcb)
// Whether the X server's window manager announces _NET_WM_STATE_ABOVE;
// false when the server cannot be reached.
bool x11HasStayOnTopLayer(const QByteArray& display);
#endif

// Sets QT_QPA_PLATFORM to the preferred platform, if any; where Qt has no X11
// platform (Windows) there is no choice to make.
void choosePlatform();

// Keeps Qt's Wayland client from counting a window as hidden when the
// compositor is slow to answer a frame (by default after 100 ms). While a
// window counts as hidden, Qt 6.4 acknowledges a new configuration without
// telling the window's new geometry, so that a maximised configuration could
// meet the restored geometry: a protocol error that ends the program. Before
// the application object exists; only Qt's Wayland client reads it.
void keepWaylandWindowsExposed();

// Whether Qt may find a platform for the windows: one was chosen (by
// QT_QPA_PLATFORM or Qt's -platform option), or an X11 or Wayland display is
// named. Otherwise Qt would abort with its advice to reinstall.
bool hasGraphicalSession(int argc, const char* const* argv);

// Tells, in Russian and English, that the program needs a graphical session.
void reportNoGraphicalSession();
