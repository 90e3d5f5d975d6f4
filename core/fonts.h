// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' fonts: the families they were designed with, mapped to one of
// the same metrics and condensed where it is missing; the pixel sizes their
// descriptions give; and fontconfig's configuration, read ahead on a thread
// while Qt starts.
#pragma once

class QApplication;
class QWidget;

// The windows name the fonts they were designed with ("MS Sans Serif",
// "Arial"); maps both to a family with the same metrics.
void useDesignFonts();

// Gives every widget of the window whose dynamic property fontPixelSize holds
// a size that pixel size; the widgets inside inherit it. The font property of
// the window descriptions has none, and a style sheet's would wrap every
// widget below in a style-sheet style, with rules and caches for each (0.4 MB
// for the main window). On Windows the widget's font also takes the mapped
// family in place of the designed one.
void applyFontPixelSizes(QWidget* window);

// Has fontconfig read its configuration and font caches on a thread of its
// own while the application object connects to the display. fontconfig is
// thread-safe, so Qt may ask it meanwhile.
void startFontConfiguration();

// The application's fonts, before its first font is matched: the design
// fonts mapped, the configuration read ahead awaited, and, without the
// designed family, every font condensed until the captions fit.
void setUpApplicationFonts(QApplication& app);
