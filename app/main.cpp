// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/application.h"
#include "core/platform.h"
#include "core/teardown_deadline.h"
#include "app/startup.h"
#include "ui/accessibility.h"

#include <memory>

using namespace std::chrono_literals;

// Checks for a graphical session before constructing the Application, then runs the program and
// returns its exit code, or 1 without a session.
int main(int argc, char* argv[])
{
    if (!hasGraphicalSession(argc, argv)) {
        reportNoGraphicalSession();
        return 1;
    }
    preparePlatform();
    auto app = [&argc, argv] {
        const UnreachableSessionReport report;
        return std::make_unique<Application>(argc, argv);
    }();
    installAccessibility();
    const int code = runProgram(*app);
    const std::jthread deadline = teardownDeadline(2s, code);
    // Explicit because locals die in reverse order: left to the scope's end, app would outlive
    // deadline.
    app.reset();
    return code;
}
