// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader, through AT-SPI) learns of the
// windows. Qt's own interfaces serve most widgets; the factory replaces those
// that would mislead it: a top-level plain widget is a window (Qt makes it a
// filler), a plain frame is a panel (Qt makes it a frame, which a screen
// reader takes for the window), a spin edit is a spin button with its value,
// range, step (also as its description) and Up/Down actions, the chart is a
// chart whose notification tells the latest run, a swatch is a picture, and
// "Пуск" takes the focus before its press, as a click does. These controls
// report that they take no input while their window is disabled. The
// selection a box gets or loses as the focus moves is not told.
#pragma once

// Once, after the application object exists and before any window is built.
void installAccessibility();
