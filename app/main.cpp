// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/application.h"
#include "core/fonts.h"
#include "core/platform.h"
#include "core/teardown_deadline.h"
#include "app/startup.h"
#include "ui/accessibility.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>

using namespace std::chrono_literals;

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // The start-up threads allocate for a moment: in the one arena their
    // freed memory serves the windows, in arenas of their own it would stay
    // resident.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (!hasGraphicalSession(argc, argv)) {
        reportNoGraphicalSession();
        return 1;
    }
    startFontConfiguration();
    choosePlatform();
    keepWaylandWindowsExposed();
    auto app = std::make_unique<Application>(argc, argv);
    installAccessibility();
    const int code = runProgram(*app);
    const std::jthread deadline = teardownDeadline(2s, code);
    app.reset();
    return code;
}
