// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 the window manager is told not to move, size or maximise a disabled
// window, through the Motif hints written on its native window, and the
// states a window manager that ignores them changed are given back when the
// window is enabled again.
#pragma once

#include "core/window_action_block.h"

#include <xcb/xcb.h>

#include <memory>

class QWidget;

std::unique_ptr<WindowActionBlock> x11ActionBlock(QWidget* window, xcb_connection_t* connection);
