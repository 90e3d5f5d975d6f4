// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/teardown_deadline.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

// Starts a thread that ends the process by std::_Exit once the grace period has run out, unless
// destroying the returned jthread requests a stop first.
std::jthread teardownDeadline(std::chrono::milliseconds grace, int exitCode)
{
    return std::jthread([grace, exitCode](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The predicate stays false, so a spurious wake-up goes on waiting; only the stop or the
        // timeout ends it.
        wake.wait_for(lock, stop, grace, [] { return false; });
        if (!stop.stop_requested())
            std::_Exit(exitCode);
    });
}
