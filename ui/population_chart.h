// SPDX-License-Identifier: GPL-3.0-or-later
// The population chart: draws point series of the model as circles over a
// left and a bottom axis fitted to the points. A series change only schedules
// a repaint, so the many changes of one run end in a single repaint.
#pragma once

#include "model/point_series.h"
#include "ui/chart_geometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

class ChartRaster;

struct PointSeriesStyle {
    QColor seriesColour{};
    QColor pointerBrush{}; // invalid: fill with each point's colour
    bool inflateMargins = false;
    int horizSize = 4; // half the circle's width
    int vertSize = 4;  // half its height
};

class PopulationChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(bool clipPoints READ clipPoints WRITE setClipPoints)
    Q_PROPERTY(bool leftAxisAutomaticMinimum READ leftAxisAutomaticMinimum WRITE
                   setLeftAxisAutomaticMinimum)
    Q_PROPERTY(double leftAxisMinimum READ leftAxisMinimum WRITE setLeftAxisMinimum)

public:
    enum Bevel { NoBevel, Lowered, Raised };
    Q_ENUM(Bevel)

    // The plain way draws everything through QPainter. The direct way fills
    // the face, writes the grid's dots and stamps circles drawn once per colour
    // straight into the device's pixels where it can reach them, with the same
    // pixels.
    enum class Drawing { Plain, Direct };

    explicit PopulationChart(QWidget* parent = nullptr);

    // The font the axis labels are measured and drawn in.
    static QFont labelFont();

    // Series are drawn in the order they were added. The chart does not own
    // them; either may be destroyed first.
    void addSeries(PointSeries& series, const PointSeriesStyle& style);

    Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);
    bool clipPoints() const { return m_clipPoints; }
    void setClipPoints(bool clip);
    bool leftAxisAutomaticMinimum() const { return m_leftAxisAutomaticMinimum; }
    void setLeftAxisAutomaticMinimum(bool automatic);
    double leftAxisMinimum() const { return m_leftAxisMinimum; }
    void setLeftAxisMinimum(double minimum);

    // The axes for the current points at the current size.
    ChartLayout currentLayout() const;
    // The whole picture at the widget's size times `ratio` device pixels per
    // logical one; `image` is reused when its size fits.
    void paintInto(QImage& image, Drawing drawing, qreal ratio = 1) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Member {
        const PointSeries* series;
        PointSeriesStyle style;
    };
    struct DeviceChart;

    void scheduleRepaint();
    void dropSeries(const PointSeries* series);
    QColor fillColour(const Member& member, int index) const;
    void paint(QPainter& painter, Drawing drawing) const;
    void drawChrome(QPainter& painter, const DeviceChart& chart, ChartRaster* raster) const;
    void drawGridPlain(QPainter& painter, const DeviceChart& chart) const;
    void drawTicks(QPainter& painter, const DeviceChart& chart, const AxisScale& axis,
                   const std::vector<double>& labels, double step) const;
    void drawLabels(QPainter& painter, const ChartLayout& layout) const;
    void drawPointsPlain(QPainter& painter, const DeviceChart& chart) const;
    void stampPoints(const ChartRaster& raster, const DeviceChart& chart) const;

    std::vector<Member> m_members;
    Bevel m_bevelOuter = Raised;
    bool m_clipPoints = true;
    bool m_leftAxisAutomaticMinimum = true;
    double m_leftAxisMinimum = 0;
    LabelTexts m_labels;
    bool m_repaintPending = false;
};
