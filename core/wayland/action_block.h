// SPDX-License-Identifier: GPL-3.0-or-later
// Where no window manager can be asked to refuse its actions (Wayland, whose
// compositor or Qt's own title bar restores and moves a window before any
// event reaches it), a disabled window is kept in its states instead:
// maximised again when restored, and mapped anew at once when minimised.
#pragma once

#include "core/window_action_block.h"

#include <memory>

class QWidget;

std::unique_ptr<WindowActionBlock> waylandActionBlock(QWidget* window);
