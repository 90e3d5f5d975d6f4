// SPDX-License-Identifier: GPL-3.0-or-later
// What a disabled window needs from its window system beyond the input
// block: the window manager's functions on it (move, size, maximise)
// withdrawn, or where none can be withdrawn, the states they would change
// held. One keeper per platform; setWindowEnabled makes the one the
// application runs on and drops it when the window is enabled again.
#pragma once

class QEvent;
class QObject;

class WindowFunctionKeeper {
public:
    virtual ~WindowFunctionKeeper() = default;

    // Each event of the window or of its QWindow while it is disabled, before
    // the input block drops it.
    virtual void windowEvent(QObject* watched, QEvent* event) = 0;

    // The window enabled again: the window manager's functions given back,
    // and the states the window lost with them.
    virtual void release() = 0;
};
