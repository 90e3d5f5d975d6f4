// SPDX-License-Identifier: GPL-3.0-or-later
// Activation on Wayland, asked for with a token that the compositors grant:
// mutter only for the surface that has the keyboard focus together with the
// serial of that focus's entry (or of a press), KWin only for the active
// window's surface. Qt 6.4 asks with the serial of the last input event, a
// button's release after a click, and none at all before any input; and it
// reports an activation only after a round trip, none where the focus came
// back in between (as when its own request for the window that has its focus
// is granted after another window's).
#pragma once

#include <functional>
#include <memory>

class QObject;
class QWindow;

// The program's own keyboard on Qt's connection, which sees each focus the
// compositor gives (Qt keeps no serial of an entry), and the activation asked
// for on behalf of the focused window; its events come with Qt's own, so
// nothing waits for the compositor. Tells of each window of the program's that
// gets the focus once the event loop runs again. Where Qt runs on Wayland;
// null where the compositor has no activation protocol. One at a time; it
// ends before the application object.
std::unique_ptr<QObject> startWaylandActivation(std::function<void(QWindow*)> focusEntered);

// Asks for the window's activation through the one started. False where none
// is, or where no window of the program's has the keyboard focus.
bool requestWaylandActivation(QWindow* window);
