// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' fonts: the families they were designed with, mapped to one of
// the same metrics (core/platform.h) and condensed where it is missing; and
// the pixel sizes their descriptions give.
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
// for the main window). Where the platform asks for it, the widget's font
// also names the mapped family in place of the designed one.
void applyFontPixelSizes(QWidget* window);

// The application's fonts, before its first font is matched: the design
// fonts mapped, the font configuration read ahead awaited, and, without the
// designed family, every font condensed until the captions fit.
void setUpApplicationFonts(QApplication& app);
