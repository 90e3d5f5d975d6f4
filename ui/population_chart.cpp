// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/population_chart.h"

#include "core/handler_guard.h"

#include "ui/chart_raster.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

const QColor AxisColour = Qt::black;
const QColor TickColour(128, 128, 128);
const QColor OutlineColour = Qt::black;

// Where logical pixels land among the device pixels of one paint: whole
// logical positions on whole device pixels, every line one width throughout.
struct DevicePixels {
    // Device pixels for one logical pixel; stays 1 when the painter's transform is not a uniform
    // scale.
    qreal ratio = 1;

    // Each position is rounded by itself, so equal logical distances may differ by a pixel: at a
    // ratio of 1.5 positions 1, 2 and 3 land on 2, 3 and 5. Sizes that must meet an edge are
    // therefore taken between rounded ends.
    int at(int logical) const { return qRound(logical * ratio); }
    // At least one pixel, or at a ratio below one half every line would vanish.
    int line() const { return std::max(1, at(1)); }
    // Rounds both ends and takes the length between them, since a length rounded alone could miss
    // the far end: at 1.5 an origin of 41 and a length of 101 give 62 and 213, so 151 pixels, not
    // 152.
    AxisScale axis(const AxisScale& axis) const
    {
        const int end = axis.vertical ? axis.origin - axis.length : axis.origin + axis.length;
        return {axis.range, at(axis.origin), std::abs(at(end) - at(axis.origin)), axis.vertical};
    }
};

// The edges qDrawShadePanel draws, as filled rectangles: its lines go through
// the stroker, many times slower, and blur where the device's scale is not whole.
void drawBevel(QPainter& painter, const QRect& area, const QPalette& palette, bool sunken, int width)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor& topLeft = sunken ? dark : light;
    const QColor& bottomRight = sunken ? light : dark;
    const auto fill = [&painter](int x, int y, int w, int h, const QColor& colour) {
        // An area too small for its rings gives sizes of zero or less, which are skipped.
        if (w > 0 && h > 0)
            painter.fillRect(x, y, w, h, colour);
    };
    for (int i = 0; i < width; ++i) {
        const QRect ring = area.adjusted(i, i, -i, -i);
        // The four strips of a ring share no pixel; the top right and bottom left corners take the
        // bottom-right colour. A ring of 10 by 6 is 9 + 4 + 10 + 5 = 28 pixels, its whole outline.
        fill(ring.left(), ring.top(), ring.width() - 1, 1, topLeft);
        fill(ring.left(), ring.top() + 1, 1, ring.height() - 2, topLeft);
        fill(ring.left(), ring.bottom(), ring.width(), 1, bottomRight);
        fill(ring.right(), ring.top(), 1, ring.height() - 1, bottomRight);
    }
}

} // namespace

// The chart in the device pixels of one paint, the widget's top-left at 0, 0.
struct PopulationChart::DeviceChart {
    // Keep the order of these members: they are initialised as declared, and the later ones are
    // computed from pixels and line.
    DevicePixels pixels;
    int line = 1;
    QRect area;  // the whole widget
    QRect frame; // the back wall's outline, its lines inside
    AxisScale horizontal;
    AxisScale vertical;
    std::vector<DottedLine> grid;
    // A copy, because paint() hands the constructor a temporary.
    ChartLayout layout; // in logical pixels

    DeviceChart(const ChartLayout& logical, QSize size, qreal ratio)
        : pixels{ratio}, line(pixels.line()), area(0, 0, pixels.at(size.width()), pixels.at(size.height())),
          frame(QPoint(pixels.at(logical.plot.left()), pixels.at(logical.plot.top())),
                QPoint(pixels.at(logical.plot.right()) + line - 1, pixels.at(logical.plot.bottom()) + line - 1)),
          horizontal(pixels.axis(logical.horizontal)), vertical(pixels.axis(logical.vertical)), layout(logical)
    {
        const int left = frame.left(), top = frame.top();
        // First pixels of the right and bottom frame lines, which are `line` pixels thick. With a
        // ratio of 2 and a plot from 40 to 99 the frame spans 80 to 199 and its right line starts
        // at 198.
        const int right = frame.right() + 1 - line, bottom = frame.bottom() + 1 - line;
        for (const double value : layout.horizontalLabels) {
            const int x = horizontal.pixel(value);
            // Only lines wholly between the frame's lines are kept, so a label at an end of the
            // axis, on the frame itself, gets none. Between frame lines at 10 and 110, one pixel
            // thick, a dotted line starts at 11 and is 99 long.
            if (x >= left + line && x + line <= right)
                grid.push_back({QPoint(x, top + line), bottom - top - line, true});
        }
        for (const double value : layout.verticalLabels) {
            const int y = vertical.pixel(value);
            if (y >= top + line && y + line <= bottom)
                grid.push_back({QPoint(left + line, y), right - left - line, false});
        }
    }

    QPoint centre(const PointSeries& series, int index) const
    {
        // Values go straight to device pixels, not through a rounded logical pixel: at a ratio of
        // 2 a point may also stand on an odd pixel.
        return {horizontal.pixel(series.x(index)), vertical.pixel(series.y(index))};
    }
    QSize circleHalf(const PointSeriesStyle& style) const
    {
        return {pixels.at(style.horizSize), pixels.at(style.vertSize)};
    }
};

// 8 points at the 96 pixels per inch the chart was laid out for, whatever the
// screen says, so that measuring and painting agree.
QFont PopulationChart::labelFont()
{
    QFont font(QStringLiteral("Arial"));
    // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. A size in pixels does not follow the
    // screen's resolution.
    font.setPixelSize(11);
    return font;
}

PopulationChart::PopulationChart(QWidget* parent)
    : QWidget(parent), m_labels(labelFont())
{
    // Qt then leaves the background unpainted, so each paint must cover the whole widget; the face
    // fill in drawChrome() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PopulationChart::addSeries(PointSeries& series, const PointSeriesStyle& style)
{
    // The series is not owned, only pointed to, and the order of the members is the drawing order:
    // later series lie over earlier ones.
    m_members.push_back({&series, style});
    // The listener stays with the series, which may outlive the chart; the QPointer turns null
    // when the chart goes, and the call then does nothing.
    series.setChangeListener([chart = QPointer<PopulationChart>(this)] {
        if (chart)
            chart->scheduleRepaint();
    });
    series.setDestroyListener([chart = QPointer<PopulationChart>(this), gone = &series] {
        if (chart)
            chart->dropSeries(gone);
    });
    scheduleRepaint();
}

void PopulationChart::dropSeries(const PointSeries* series)
{
    // Compares addresses only and never looks into the series, which is on its way out.
    std::erase_if(m_members, [series](const Member& member) { return member.series == series; });
    scheduleRepaint();
}

void PopulationChart::setBevelOuter(Bevel bevel)
{
    m_bevelOuter = bevel;
    update();
}

void PopulationChart::setClipPoints(bool clip)
{
    m_clipPoints = clip;
    update();
}

void PopulationChart::setLeftAxisAutomaticMinimum(bool automatic)
{
    m_leftAxisAutomaticMinimum = automatic;
    update();
}

void PopulationChart::setLeftAxisMinimum(double minimum)
{
    // Kept even while the automatic minimum is on, but it takes effect only once that is off.
    m_leftAxisMinimum = minimum;
    update();
}

// Called on every clear and add of a run: must stay this cheap.
void PopulationChart::scheduleRepaint()
{
    if (m_repaintPending)
        return;
    // Stays set until paintEvent() clears it, so any number of changes before the next paint costs
    // one update().
    m_repaintPending = true;
    update();
}

ChartLayout PopulationChart::currentLayout() const
{
    std::vector<const PointSeries*> series;
    AxisMargins horizontal, vertical;
    for (const Member& member : m_members) {
        series.push_back(member.series);
        if (member.style.inflateMargins) {
            // The margin holds half the circle and one pixel for its outline: a half width of 4
            // asks for 5 pixels. With several such series the largest decides.
            horizontal.high = std::max(horizontal.high, member.style.horizSize + 1);
            vertical.high = std::max(vertical.high, member.style.vertSize + 1);
        }
    }
    // The vertical axis gets a low margin only with an automatic minimum; a fixed one is to stand
    // exactly at the axis's lower end, so its margin stays 0.
    horizontal.low = horizontal.high;
    std::optional<double> fixedMinimum;
    if (m_leftAxisAutomaticMinimum)
        vertical.low = vertical.high;
    else
        fixedMinimum = m_leftAxisMinimum;

    // Taken anew for every layout, so no stored range has to be kept in step with the points.
    const DataExtent extent = dataExtent(series);
    return layoutChart(size(), horizontalRange(extent), horizontal, verticalRange(extent, fixedMinimum),
                       vertical, m_labels, locale());
}

void PopulationChart::paintInto(QImage& image, Drawing drawing, qreal ratio) const
{
    const QSize pixels = size() * ratio;
    // A fitting image is reused with its old contents, which the face then covers. Its 32-bit
    // format is one that ChartRaster can write to.
    if (image.size() != pixels || image.format() != QImage::Format_RGB32)
        image = QImage(pixels, QImage::Format_RGB32);
    // An empty widget or a failed allocation gives a null image, on which nothing can be painted.
    if (image.isNull())
        return;
    // Must be set before the painter is made: paint() learns the scale from the painter's
    // transform alone.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint(painter, drawing);
}

void PopulationChart::paintEvent(QPaintEvent*)
{
    guardHandler([this] {
        // Cleared before painting, so a change that arrives meanwhile, or a paint that ends in an
        // exception, does not block later repaints.
        m_repaintPending = false;
        QPainter painter(this);
        paint(painter, Drawing::Direct);
    });
}

// Frame, axes, ticks, grid and points go to whole device pixels; the labels'
// text is drawn at the device's scale by the painter's own transform.
void PopulationChart::paint(QPainter& painter, Drawing drawing) const
{
    if (!painter.isActive())
        return;
    // The device's pixels are whole ones only under a uniform scale and a
    // shift (the painter's device may be a widget redirected to an image of
    // another scale); under any other transform the chart is drawn plainly.
    const QTransform toDevice = painter.deviceTransform();
    // Rotation, shear, mirroring and unequal scales are all ruled out here: 1.25 both ways passes,
    // 1.25 by 1.5 does not and is drawn with a ratio of 1.
    const bool aligned =
        toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22() && toDevice.m11() > 0;
    const qreal ratio = aligned ? toDevice.m11() : 1;
    const DeviceChart chart(currentLayout(), size(), ratio);
    const QPoint origin(qRound(toDevice.dx()), qRound(toDevice.dy()));
    // One unit a device pixel, the widget's top-left on a whole pixel.
    const QTransform devicePixels = aligned ? QTransform(1 / ratio, 0, 0, 1 / ratio, (origin.x() - toDevice.dx()) / ratio,
                                                         (origin.y() - toDevice.dy()) / ratio)
                                            : QTransform();

    // Remains empty for plain drawing, for an unaligned transform and where reach() finds no
    // suitable pixels; the painter then draws every part.
    std::optional<ChartRaster> raster;
    if (aligned && drawing == Drawing::Direct)
        raster = ChartRaster::reach(painter, origin, chart.area.size());

    painter.save();
    // Combined with the painter's transform, not put in its place. At a scale of 1.5 and a shift
    // of 10.5 the origin is 11, and device position 3 becomes 2.33, which the painter takes to 3.5
    // + 10.5 = 14, that is 11 + 3.
    painter.setWorldTransform(devicePixels, true);
    drawChrome(painter, chart, raster ? &*raster : nullptr);
    painter.restore();
    // Between the two save and restore pairs because the labels need the painter's own scale. The
    // order also decides what covers what: points lie over labels, and labels over the chrome.
    drawLabels(painter, chart.layout);
    painter.save();
    painter.setWorldTransform(devicePixels, true);
    if (raster)
        stampPoints(*raster, chart);
    else
        drawPointsPlain(painter, chart);
    painter.restore();
}

QColor PopulationChart::fillColour(const Member& member, int index) const
{
    // The series' pointer brush comes first, then the point's own colour, then the series colour.
    // An invalid brush colour means none was set.
    QColor colour = member.style.pointerBrush;
    if (!colour.isValid()) {
        const std::uint32_t stored = member.series->colour(index);
        // Stored colours are 0x00BBGGRR.
        colour = stored == PointSeries::NoColour
                     ? member.style.seriesColour
                     : QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    }
    // Always opaque, so that both ways of drawing give the same pixels whatever alpha the style
    // carries.
    colour.setAlpha(255);
    return colour;
}

void PopulationChart::drawChrome(QPainter& painter, const DeviceChart& chart, ChartRaster* raster) const
{
    using namespace ChartMetrics;
    const int line = chart.line;
    const QColor face = palette().color(QPalette::Button);
    // First of all, since it overwrites everything in the area.
    if (raster)
        raster->fill(chart.area, face.rgb());
    else
        painter.fillRect(chart.area, face);
    if (m_bevelOuter != NoBevel)
        drawBevel(painter, chart.area, palette(), m_bevelOuter == Lowered, line);

    const QRect& frame = chart.frame;
    const int right = frame.right() + 1 - line, bottom = frame.bottom() + 1 - line;
    painter.fillRect(frame.left(), frame.top(), frame.width(), line, AxisColour);
    painter.fillRect(frame.left(), frame.top(), line, frame.height(), AxisColour);
    painter.fillRect(right, frame.top(), line, frame.height(), AxisColour);
    painter.fillRect(frame.left(), bottom, frame.width(), line, AxisColour);

    if (raster) {
        for (const DottedLine& dotted : chart.grid)
            raster->drawDots(dotted, line, TickColour.rgb());
    } else {
        drawGridPlain(painter, chart);
    }

    // The axis lines cover the frame line and as much again outside it: with the frame's left at
    // 40 and one-pixel lines, columns 39 and 40. They come after the grid, and the bottom one
    // starts a line further left to fill the corner.
    const int axisWidth = AxisLineWidth * line;
    painter.fillRect(frame.left() - line, frame.top(), axisWidth, frame.height(), AxisColour);
    painter.fillRect(frame.left() - line, bottom, frame.width() + line, axisWidth, AxisColour);
    drawTicks(painter, chart, chart.horizontal, chart.layout.horizontalLabels, chart.layout.horizontalStep);
    drawTicks(painter, chart, chart.vertical, chart.layout.verticalLabels, chart.layout.verticalStep);
}

void PopulationChart::drawGridPlain(QPainter& painter, const DeviceChart& chart) const
{
    // A wider dashed pen comes out solid: thin lines side by side instead.
    QPen gridPen(TickColour, 1);
    // Dash lengths count in pen widths; with a pen of 1 they are pixels, as many on as off.
    gridPen.setDashPattern({qreal(chart.line), qreal(chart.line)});
    painter.setPen(gridPen);
    for (const DottedLine& dotted : chart.grid) {
        // drawLine() includes its end point, hence one less than the length.
        const QPoint last = dotted.vertical ? QPoint(0, dotted.length - 1) : QPoint(dotted.length - 1, 0);
        const QPoint across = dotted.vertical ? QPoint(1, 0) : QPoint(0, 1);
        // Every copy starts its dashes at the same place along the line, so the dots join into
        // squares.
        for (int i = 0; i < chart.line; ++i)
            painter.drawLine(dotted.from + i * across, dotted.from + i * across + last);
    }
}

// A long tick at each label, short ones between them, outside the axis line.
void PopulationChart::drawTicks(QPainter& painter, const DeviceChart& chart, const AxisScale& axis,
                                const std::vector<double>& labels, double step) const
{
    using namespace ChartMetrics;
    const int line = chart.line;
    const QRect& frame = chart.frame;
    // The first row under the axis line: a frame bottom of 111 with two-pixel lines puts the axis
    // on rows 110 to 113 and the ticks from 114. On the left, leftOf is the axis line's first
    // column, and ticks end just before it.
    const int below = frame.bottom() + 1 - line + AxisLineWidth * line;
    const int leftOf = frame.left() - (AxisLineWidth - 1) * line;
    const auto tick = [&](double value, int logicalLength) {
        const int at = axis.pixel(value);
        const int length = chart.pixels.at(logicalLength);
        if (axis.vertical)
            painter.fillRect(leftOf - length, at, length, line, TickColour);
        else
            painter.fillRect(at, below, line, length, TickColour);
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        tick(labels[i], TickLength);
        if (i + 1 == labels.size())
            break;
        // Quarters of the step, each counted from its label so that no error adds up: with a step
        // of 20, short ticks stand 5, 10 and 15 past it. None follow the last label.
        for (int minor = 1; minor <= MinorTicksBetweenLabels; ++minor)
            tick(labels[i] + step * minor / (MinorTicksBetweenLabels + 1), MinorTickLength);
    }
}

void PopulationChart::drawLabels(QPainter& painter, const ChartLayout& layout) const
{
    using namespace ChartMetrics;
    const QRect& plot = layout.plot;
    // Must be the font the layout was measured in, or the labels would not fit the room left for
    // them.
    painter.setFont(m_labels.font());
    painter.setPen(AxisColour);
    const QLocale locale = this->locale();
    const int height = m_labels.height();
    // Each label from its top-left corner, unclipped: a clip to its box would
    // cut the tail of a decimal comma.
    const auto draw = [&](int left, int top, const QString& text) {
        painter.drawStaticText(left, top, m_labels.layout(text));
    };
    for (const double value : layout.horizontalLabels) {
        const QString text = formatLabel(value, locale);
        // Centred under its tick. ToLabel is 7, and one more steps off the frame's own row: with a
        // plot bottom of 200 the axis takes 200 and 201, the tick 202 to 205, the gap 206 and 207,
        // and the text starts at 208.
        draw(layout.horizontal.pixel(value) - m_labels.width(text) / 2, plot.bottom() + ToLabel + 1, text);
    }
    for (const double value : layout.verticalLabels) {
        const QString text = formatLabel(value, locale);
        draw(plot.left() - ToLabel - m_labels.width(text), layout.vertical.pixel(value) - height / 2, text);
    }
}

void PopulationChart::drawPointsPlain(QPainter& painter, const DeviceChart& chart) const
{
    // Hard edges, as in the stamped circles, which consist of opaque pixels only.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(OutlineColour, chart.line));
    if (m_clipPoints)
        painter.setClipRect(chart.frame);
    for (const Member& member : m_members) {
        const QSize half = chart.circleHalf(member.style);
        for (int i = 0; i < member.series->count(); ++i) {
            painter.setBrush(fillColour(member, i));
            painter.drawEllipse(circleBounds(chart.centre(*member.series, i), half));
        }
    }
}

void PopulationChart::stampPoints(const ChartRaster& raster, const DeviceChart& chart) const
{
    // The same bounds as in drawPointsPlain(): the frame when points are clipped, else the whole
    // widget.
    CircleStamps stamps(raster, m_clipPoints ? chart.frame : chart.area, OutlineColour.rgb(), chart.line);
    for (const Member& member : m_members) {
        const QSize half = chart.circleHalf(member.style);
        // Empty at the start of each series, so its first point always selects a circle; fill and
        // size may differ from the series before, even where the stored colour is the same.
        std::optional<std::uint32_t> stored;
        for (int i = 0; i < member.series->count(); ++i) {
            // Points of one stored colour share their fill.
            if (member.series->colour(i) != stored) {
                stored = member.series->colour(i);
                stamps.select(fillColour(member, i).rgb(), half);
            }
            stamps.stamp(chart.centre(*member.series, i));
        }
    }
}
