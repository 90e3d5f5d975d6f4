// SPDX-License-Identifier: GPL-3.0-or-later
// A deadline for the teardown that follows the event loop. Qt 6.4's Wayland
// client can deadlock there: stopped while the main thread has just prepared a
// read for it, its event thread leaves that read pending, and the frame-event
// thread then waits for it for ever. The windows are gone and nothing is left
// to save by then, so the process ends with its exit code instead of lingering
// without a window.
#pragma once

#include <chrono>
#include <thread>

// Ends the process with the exit code unless the returned thread is destroyed
// within the grace period.
[[nodiscard]] std::jthread teardownDeadline(std::chrono::milliseconds grace, int exitCode);
