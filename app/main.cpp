// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/application.h"
#include "app/startup.h"
#include "ui/accessibility.h"

int main(int argc, char* argv[])
{
    choosePlatform();
    Application app(argc, argv);
    installAccessibility();
    return runProgram(app);
}
