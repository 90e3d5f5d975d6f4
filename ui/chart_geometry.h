// SPDX-License-Identifier: GPL-3.0-or-later
// The population chart's axis rules as plain functions: the ranges taken from
// the points, the pixel margins, value to pixel, the label step and the label
// text, and the layout of the plot area. The widget paints what these return.
#pragma once

#include "model/point_series.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct AxisRange {
    double minimum = 0;
    double maximum = 0;

    bool isEmpty() const { return !(minimum < maximum); }
    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// The extremes of all points of the given series; empty series take no part.
struct DataExtent {
    bool hasPoints = false;
    AxisRange x;
    AxisRange y;
};
DataExtent dataExtent(std::span<const PointSeries* const> series);

// Smallest to largest x, or 0 to 0 without points.
AxisRange horizontalRange(const DataExtent& extent);
// From the fixed minimum (or the smallest y when there is none) to the largest
// y; without points both ends are the minimum. Never runs downwards.
AxisRange verticalRange(const DataExtent& extent, std::optional<double> fixedMinimum);

// Widens the range so that its ends lie lowMargin and highMargin pixels inside
// an axis `length` pixels long. A zero range, or an axis too short to hold the
// margins, stays as it is.
AxisRange withPixelMargins(AxisRange range, int length, int lowMargin, int highMargin);

// An axis on the screen. `origin` is the left end of a horizontal axis and the
// bottom end of a vertical one; `length` is in pixels.
struct AxisScale {
    AxisRange range;
    int origin = 0;
    int length = 0;
    bool vertical = false;

    // The rounded pixel of a value; every value lies at the middle pixel of a
    // zero range. Inline: a repaint asks it for every point.
    int pixel(double value) const
    {
        // Pixels far enough off any screen that QPainter still takes them.
        constexpr double FarOffset = 1 << 20;
        double offset = length / 2;
        if (range.minimum != range.maximum)
            offset = (value - range.minimum) * length / (range.maximum - range.minimum);
        if (!(offset >= -FarOffset)) // NaN too
            offset = -FarOffset;
        offset = std::min(offset, FarOffset);
        // Half away from zero, as lround, without a library call or a branch per
        // point: the difference to the truncated value is exact at these magnitudes.
        int pixels = static_cast<int>(offset);
        const double rest = offset - pixels;
        pixels += static_cast<int>(rest >= 0.5) - static_cast<int>(rest <= -0.5);
        return vertical ? origin - pixels : origin + pixels;
    }
};

// The smallest step of 1, 2 or 5 times a power of ten at which neighbouring
// labels stand at least `labelRoom(value)` + `gap` pixels apart, where
// labelRoom gives the room of one label along the axis. 0 for a zero range or
// an axis without length.
double labelStep(AxisRange range, int length, const std::function<int(double)>& labelRoom, int gap);

// The whole multiples of `step` from the minimum to the maximum, both ends
// included; the minimum alone for a zero range; none for a step of 0.
std::vector<double> labelValues(AxisRange range, double step);

// "#,##0.###" with the locale's group and decimal separators; with Joined,
// "0.###", the digits ungrouped.
enum class DigitGroups { Separated, Joined };
QString formatLabel(double value, const QLocale& locale, DigitGroups groups = DigitGroups::Separated);

// Where everything stands in a chart of the given size.
struct ChartLayout {
    QRect plot; // left/top/right/bottom are the frame's lines
    AxisScale horizontal;
    AxisScale vertical;
    double horizontalStep = 0;
    double verticalStep = 0;
    std::vector<double> horizontalLabels;
    std::vector<double> verticalLabels;
};

struct AxisMargins {
    int low = 0;
    int high = 0;
};

// Pixels between the chart's parts, shared by the layout and the painting.
namespace ChartMetrics {
inline constexpr int AxisLineWidth = 2; // one pixel over the frame, one outside
inline constexpr int TickLength = 4;
inline constexpr int MinorTickLength = 2;
inline constexpr int MinorTicksBetweenLabels = 3;
inline constexpr int LabelSpacing = 2; // between a tick's end and its label
// From a frame line past the axis line and the tick to the label.
inline constexpr int ToLabel = AxisLineWidth - 1 + TickLength + LabelSpacing;
inline constexpr double SideMargin = 0.03;
inline constexpr double TopBottomMargin = 0.04;
} // namespace ChartMetrics

// The labels in their font, as the layout measures them and the chart draws
// them. The same labels come back paint after paint, so each text is measured
// and laid out once.
class LabelTexts {
public:
    explicit LabelTexts(const QFont& font);

    const QFont& font() const { return m_font; }
    int height() const { return m_metrics.height(); }
    int width(const QString& text) const { return measured(text).width; }
    const QStaticText& layout(const QString& text) const { return measured(text).layout; }

private:
    struct Measured {
        int width;
        QStaticText layout;
    };
    const Measured& measured(const QString& text) const;

    QFont m_font;
    QFontMetrics m_metrics;
    mutable QHash<QString, Measured> m_measured;
};

ChartLayout layoutChart(QSize size, AxisRange xRange, AxisMargins xMargins, AxisRange yRange,
                        AxisMargins yMargins, const LabelTexts& labels, const QLocale& locale);
