// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of a run once it ends: a summary of the points
// it left in the series, set as the description of the chart and of the
// button that started it, and announced.
#pragma once

#include <QLocale>
#include <QString>

class PointSeries;
class QWidget;

enum class RunEnd { Completed, StoppedByError };

// The chart's description of what a run left in the series: the steps, and
// for each species the first and last value and the lowest and highest with
// the steps where they first fall. Its numbers are written as the chart's
// labels are, in the chart's locale, but with their digits ungrouped, so that
// speech reads each as one number.
QString describeRun(const PointSeries& carps, const PointSeries& crucians, RunEnd end, const QLocale& locale);

// After a run: the chart and the button that started it describe the outcome
// (the button keeps the focus, so a screen reader reads it there again), and
// a notification under the chart announces it.
void announceRun(QWidget& chart, QWidget& button, const QString& outcome);
