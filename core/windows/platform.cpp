// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has one window system, its own fonts, and always a desktop.
#include "core/platform.h"

#include "core/window_system.h"
#include "core/windows/windows_system.h"

bool displayNamed()
{
    return true;
}

// A thread that used Qt crashes now and then as it ends, in the destructor
// of one of Qt's thread_local objects (MinGW's emulated thread-local storage).
bool threadsMayUseQt()
{
    return false;
}

// Qt has a single platform plugin here, which reads nothing of the
// program's from the environment.
void preparePlatform() {}

// Windows has an "MS Sans Serif" of other metrics (a bitmap font), which Qt
// takes before any substitute.
DesignFamily designFamily()
{
    return {QStringLiteral("Arial"), "Arial is missing", true};
}

// Windows's font database is Qt's own, read when first asked.
void awaitFontConfiguration() {}

WindowSystem& windowSystem()
{
    static const std::unique_ptr<WindowSystem> only = windowsWindowSystem();
    return *only;
}
