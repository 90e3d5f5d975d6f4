// SPDX-License-Identifier: GPL-3.0-or-later
// A window's activation on Wayland, asked for with a token that the
// compositors grant: mutter only for the surface that has the keyboard focus
// together with the serial of that focus's entry (or of a press), KWin only
// for the active window's surface. Qt 6.4 asks with the serial of the last
// input event, a button's release after a click, and none at all before any
// input.
#pragma once

class QWindow;

// Asks on behalf of the program's window that has the keyboard focus. False
// where that cannot be asked: not on Wayland, a compositor without the
// activation protocol, no window of the program's with the keyboard focus.
bool requestWaylandActivation(QWindow* window);
