// SPDX-License-Identifier: GPL-3.0-or-later
// A window's activation on Wayland, asked for with a token that the
// compositors grant: mutter only for the surface that has the keyboard focus
// together with the serial of that focus's entry (or of a press), KWin only
// for the active window's surface. Qt 6.4 asks with the serial of the last
// input event, a button's release after a click, and none at all before any
// input.
#pragma once

#include <functional>
#include <memory>

class QObject;
class QWindow;

// Asks on behalf of the program's window that has the keyboard focus. False
// where that cannot be asked: not on Wayland, a compositor without the
// activation protocol, no window of the program's with the keyboard focus.
bool requestWaylandActivation(QWindow* window);

// Tells of each window of the program's that the compositor gives the
// keyboard focus to, until the object returned ends; null where the
// activation cannot be asked for. Qt reports an activation only after a round
// trip, and none where the focus came back in between: as when Qt itself asks
// for the activation of the window that has its focus, which the compositor
// may grant after another window's was asked for.
std::unique_ptr<QObject> watchWaylandKeyboardFocus(std::function<void(QWindow*)> entered);
