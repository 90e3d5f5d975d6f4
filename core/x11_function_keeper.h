// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 the window manager is told not to move, size or maximise a disabled
// window, through the Motif hints written on its native window.
#pragma once

#include "core/window_function_keeper.h"

#include <memory>

class QWidget;

// Null where the application does not run on X11.
std::unique_ptr<WindowFunctionKeeper> x11FunctionKeeper(QWidget* window);
