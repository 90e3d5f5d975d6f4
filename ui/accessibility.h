// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader, through AT-SPI) learns of the
// windows. Qt's own interfaces serve most widgets; the factory replaces those
// that would mislead it: a top-level plain widget is a window (Qt makes it a
// filler), a plain frame is a panel (Qt makes it a frame, which a screen
// reader takes for the window), a spin edit is a spin button with its value,
// range, step and Up/Down actions, the chart is a chart that describes the
// latest run, a swatch is a picture, and "Пуск" takes the focus before its
// press, as a click does.
#pragma once

#include <QLocale>
#include <QString>

class PointSeries;
class QWidget;

// Once, after the application object exists and before any window is built.
void installAccessibility();

enum class RunEnd { Completed, StoppedByError };

// The chart's description of what a run left in the series: the steps, and the
// first, last and highest value of each species, its numbers written as the
// chart's labels are (in the chart's locale).
QString describeRun(const PointSeries& carps, const PointSeries& crucians, RunEnd end, const QLocale& locale);

// After a run: the chart and the button that started it describe the outcome
// (the button keeps the focus, so a screen reader reads it there again), and
// a notification under the chart announces it.
void announceRun(QWidget& chart, QWidget& button, const QString& outcome);
