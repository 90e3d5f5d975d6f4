// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window system: Qt's own flags and activation serve, a tool
// window keeps the splash off the taskbar, and a disabled window is disabled
// natively.
#pragma once

#include "core/window_system.h"

#include <memory>

std::unique_ptr<WindowSystem> windowsWindowSystem();
