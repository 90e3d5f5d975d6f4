// SPDX-License-Identifier: GPL-3.0-or-later
// The Unix desktops' fonts: fontconfig's, whose configuration and font
// caches are read on a thread of their own while the application object
// connects to the display (fontconfig is thread-safe, so Qt may ask it
// meanwhile); Arial's metric twin in place of the designed families.
#pragma once

// Awaited by awaitFontConfiguration (core/platform.h).
void startFontConfiguration();
