// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland window system: no stay-on-top layer, no window manager to ask,
// activation with a token the compositor grants. It also serves where Qt
// runs without any window system to ask (the offscreen platform): there the
// disabled window's states are still held by Qt's own means.
#pragma once

#include "core/window_system.h"

#include <memory>

std::unique_ptr<WindowSystem> waylandWindowSystem();

// Keeps Qt's Wayland client from counting a window as hidden when the
// compositor is slow to answer a frame (by default after 100 ms). While a
// window counts as hidden, Qt 6.4 acknowledges a new configuration without
// telling the window's new geometry, so that a maximised configuration could
// meet the restored geometry: a protocol error that ends the program. Before
// the application object exists; only Qt's Wayland client reads it.
void keepWaylandWindowsExposed();
