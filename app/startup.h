// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life: the start-up sequence that builds and shows both
// windows, the event loop, and the windows' destruction, the last created
// first. A failure while the windows are built is reported and ends with 1.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class Application;

// The top-left corner that centres a window on the screen: each coordinate is
// (screen extent - window extent) div 2, raised to 0 when negative.
QPoint centredPosition(const QRect& screen, const QSize& window);

// The top-left corner of a window's frame restored from maximised: where it
// was designed, as far as the designed frame fits the screen's available
// area; where it does not, moved into that area along that axis, its size
// kept. A frame larger than the area starts at the area's edge.
QPoint restoredPosition(const QRect& available, const QRect& designFrame);

// Starts decoding the splash picture; creates Form2, the main form, and shows
// it centred; then creates Form1 and shows it maximised and disabled behind
// the stay-on-top splash.
void startUp(Application& app);

// Destroys Form1, then Form2.
void shutDown();

// Runs build. If it throws, destroys what was built, shows a box titled
// "Application Error" naming the exception's class and message, and gives 1.
int buildWindows(const std::function<void()>& build);

// Start-up, the event loop and shutdown; the process exit code.
int runProgram(Application& app);
