// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows a disabled window is disabled natively: the system gives it no
// input and keeps its title bar, frame and system menu inert (no move, size,
// minimise or close), while Qt paints its contents as usual.
#pragma once

#include "core/window_action_block.h"

#include <memory>

class QWidget;

std::unique_ptr<WindowActionBlock> windowsActionBlock(QWidget* window);
