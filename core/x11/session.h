// SPDX-License-Identifier: GPL-3.0-or-later
// The program's tie to an X session manager (XSMP, through libICE), which Qt
// opens where SESSION_MANAGER names one.
#pragma once

// Should the session manager go away (it crashed, or was ended without ending
// its session), the program keeps running without it instead of exiting with
// libICE's default handler; the dead connection no longer wakes the event loop.
void surviveSessionManagerLoss();
