// SPDX-License-Identifier: GPL-3.0-or-later
// What a disabled window needs from its window system beyond the input
// block: the window manager's actions on it (move, size, maximise) refused,
// or where none can be refused, the states they would change held. The
// window system makes one (WindowSystem::blockActions) when the window is
// disabled; it is dropped when the window is enabled again.
#pragma once

class QEvent;
class QObject;

class WindowActionBlock {
public:
    virtual ~WindowActionBlock() = default;

    // Each event of the window or of its QWindow while it is disabled, before
    // the input block drops it.
    virtual void windowEvent(QObject* watched, QEvent* event) = 0;

    // The window enabled again: the window manager's actions allowed again,
    // and the states the window lost to them given back.
    virtual void release() = 0;
};
