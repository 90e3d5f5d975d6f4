// SPDX-License-Identifier: GPL-3.0-or-later
// The chart and its two series, set up as the main window sets them up, for
// the tests and the benchmarks that draw it without the window.
#pragma once

#include "model/point_series.h"
#include "ui/form1.h"
#include "ui/population_chart.h"

struct MainWindowChart {
    PointSeries carps;
    PointSeries crucians;
    PopulationChart chart;

    explicit MainWindowChart(QSize size)
    {
        chart.setBevelOuter(PopulationChart::Lowered);
        chart.setClipPoints(false);
        chart.setLeftAxisAutomaticMinimum(false);
        chart.addSeries(carps, TForm1::series1Style());
        chart.addSeries(crucians, TForm1::series2Style());
        chart.resize(size);
    }
};
