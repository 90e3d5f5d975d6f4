// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

bool hasGraphicalSession(int argc, const char* const* argv)
{
    // Qt takes its options with one dash or two.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || displayNamed()
        || std::any_of(argv + 1, argv + argc, [](std::string_view argument) {
               return argument == "-platform" || argument == "--platform";
           });
}

void reportNoGraphicalSession()
{
    std::fputs("zaverida: программе нужен графический сеанс: не задан ни DISPLAY (X11), ни WAYLAND_DISPLAY "
               "(Wayland)\n"
               "zaverida: the program needs a graphical session: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
               "(Wayland) is set\n",
               stderr);
}
