// SPDX-License-Identifier: GPL-3.0-or-later
// The population chart: draws point series of the model as circles over a
// left and a bottom axis fitted to the points. A series change only schedules
// a repaint, so the many changes of one run end in a single repaint.
#pragma once

#include "model/point_series.h"
#include "ui/chart_geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <vector>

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

    // The plain way draws every circle with QPainter; sprites stamp a circle
    // drawn once per colour, with the same pixels.
    enum class PointDrawing { Plain, Sprites };

    explicit PopulationChart(QWidget* parent = nullptr);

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
    // The whole picture at the widget's size; `image` is reused when its size fits.
    void render(QImage& image, PointDrawing drawing) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Member {
        const PointSeries* series;
        PointSeriesStyle style;
    };

    void scheduleRepaint();
    void dropSeries(const PointSeries* series);
    QColor fillColour(const Member& member, int index) const;
    void drawChrome(QPainter& painter, const ChartLayout& layout) const;
    void drawPointsPlain(QPainter& painter, const ChartLayout& layout) const;
    void stampPoints(QImage& image, const ChartLayout& layout) const;

    std::vector<Member> m_members;
    Bevel m_bevelOuter = Raised;
    bool m_clipPoints = true;
    bool m_leftAxisAutomaticMinimum = true;
    double m_leftAxisMinimum = 0;
    QFont m_labelFont;
    QImage m_buffer;
    bool m_repaintPending = false;
};
