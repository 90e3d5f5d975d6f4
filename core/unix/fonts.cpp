// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unix/fonts.h"

#include "core/platform.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

std::jthread reading;

} // namespace

void startFontConfiguration()
{
    reading = std::jthread([] { FcInit(); });
}

void awaitFontConfiguration()
{
    // The thread is joinable only between startFontConfiguration and the first join, so a call
    // without a start, or a second one, returns at once.
    if (reading.joinable())
        reading.join();
}

// Arial's metric twin comes with a package.
DesignFamily designFamily()
{
    return {QStringLiteral("Liberation Sans"), "Liberation Sans is missing (install the package fonts-liberation)",
            false};
}
