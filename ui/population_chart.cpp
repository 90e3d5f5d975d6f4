// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/population_chart.h"

#include "core/application.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <optional>

namespace {

const QColor AxisColour = Qt::black;
const QColor TickColour(128, 128, 128);
const QColor OutlineColour = Qt::black;

// Where logical pixels land among the device pixels of one paint: whole
// logical positions on whole device pixels, every line one width throughout.
struct DevicePixels {
    qreal ratio = 1;

    int at(int logical) const { return qRound(logical * ratio); }
    int line() const { return std::max(1, at(1)); }
    AxisScale axis(const AxisScale& axis) const
    {
        const int end = axis.vertical ? axis.origin - axis.length : axis.origin + axis.length;
        return {axis.range, at(axis.origin), std::abs(at(end) - at(axis.origin)), axis.vertical};
    }
};

// 8 points at the 96 pixels per inch the chart was laid out for, whatever the
// screen says, so that measuring and painting agree.
QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

QRect circleBounds(QPoint centre, QSize half)
{
    return QRect(centre.x() - half.width(), centre.y() - half.height(), 2 * half.width(), 2 * half.height());
}

// The edges qDrawShadePanel draws, as filled rectangles: its lines go through
// the stroker, many times slower, and blur where the device's scale is not whole.
void drawBevel(QPainter& painter, const QRect& area, const QPalette& palette, bool sunken, int width)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor& topLeft = sunken ? dark : light;
    const QColor& bottomRight = sunken ? light : dark;
    const auto fill = [&painter](int x, int y, int w, int h, const QColor& colour) {
        if (w > 0 && h > 0)
            painter.fillRect(x, y, w, h, colour);
    };
    for (int i = 0; i < width; ++i) {
        const QRect ring = area.adjusted(i, i, -i, -i);
        fill(ring.left(), ring.top(), ring.width() - 1, 1, topLeft);
        fill(ring.left(), ring.top() + 1, 1, ring.height() - 2, topLeft);
        fill(ring.left(), ring.bottom(), ring.width(), 1, bottomRight);
        fill(ring.right(), ring.top(), 1, ring.height() - 1, bottomRight);
    }
}

// Runs of a circle are short: fixed-size copies, which the compiler inlines,
// beat a call to copy each.
void copyShort(QRgb* to, const QRgb* from, int count)
{
    for (; count >= 4; count -= 4, to += 4, from += 4)
        std::memcpy(to, from, 4 * sizeof(QRgb));
    if (count & 2) {
        std::memcpy(to, from, 2 * sizeof(QRgb));
        to += 2;
        from += 2;
    }
    if (count & 1)
        *to = *from;
}

// A circle drawn once by QPainter exactly as drawEllipse draws it at any whole
// pixel, kept as runs of opaque pixels to copy.
class CircleSprite {
public:
    CircleSprite(QRgb fill, QSize half, int outline) : m_fill(fill), m_half(half)
    {
        const int pad = 1 + outline;
        QImage image(2 * (half.width() + pad) + 1, 2 * (half.height() + pad) + 1,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(QPen(OutlineColour, outline));
            painter.setBrush(QColor(fill));
            painter.drawEllipse(circleBounds(QPoint(half.width() + pad, half.height() + pad), half));
        }
        m_originX = -half.width() - pad;
        m_originY = -half.height() - pad;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width();) {
                if (qAlpha(row[x]) == 0) {
                    ++x;
                    continue;
                }
                // Aliased drawing with opaque colours leaves no partial coverage.
                Q_ASSERT(qAlpha(row[x]) == 255);
                Run run{x + m_originX, y + m_originY, 0, static_cast<int>(m_pixels.size())};
                for (; x < image.width() && qAlpha(row[x]) != 0; ++x, ++run.length)
                    m_pixels.push_back(row[x]);
                m_runs.push_back(run);
                m_bounds |= QRect(run.dx, run.dy, run.length, 1);
            }
        }
    }

    bool draws(QRgb fill, QSize half) const { return fill == m_fill && half == m_half; }

    // Into 32-bit pixels `stride` bytes a row.
    void stamp(uchar* bits, qsizetype stride, QPoint centre, const QRect& clip) const
    {
        const bool whole = clip.contains(m_bounds.translated(centre));
        for (const Run& run : m_runs) {
            const int y = centre.y() + run.dy;
            int from = centre.x() + run.dx;
            int to = from + run.length;
            if (!whole) {
                if (y < clip.top() || y > clip.bottom())
                    continue;
                from = std::max(from, clip.left());
                to = std::min(to, clip.right() + 1);
                if (from >= to)
                    continue;
            }
            copyShort(reinterpret_cast<QRgb*>(bits + y * stride) + from,
                      m_pixels.data() + run.first + (from - centre.x() - run.dx), to - from);
        }
    }

private:
    struct Run {
        int dx;
        int dy;
        int length;
        int first;
    };

    QRgb m_fill;
    QSize m_half;
    int m_originX = 0;
    int m_originY = 0;
    QRect m_bounds; // of the opaque pixels, round the centre
    std::vector<Run> m_runs;
    std::vector<QRgb> m_pixels;
};

// A dotted line `width` pixels wide: squares of that size, one every two, the
// first at `from`, as a pen dashed one on and one off draws it.
struct DottedLine {
    QPoint from;
    int length; // the last dot starts before from + length
    bool vertical;
};

void writeDots(QImage& image, const DottedLine& line, int width, QRgb colour, const QRect& clip)
{
    const QSize extent = line.vertical ? QSize(width, line.length) : QSize(line.length, width);
    const QRect box = QRect(line.from, extent).intersected(clip);
    if (box.isEmpty())
        return;
    const int period = 2 * width;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        if (line.vertical) {
            if ((y - line.from.y()) % period < width)
                std::fill_n(row + box.left(), box.width(), colour);
            continue;
        }
        const int first = line.from.x() + (box.left() - line.from.x()) / period * period;
        for (int x = first; x <= box.right(); x += period) {
            // The first dot may end before the box begins.
            const int from = std::max(x, box.left());
            const int end = std::min(x + width, box.right() + 1);
            if (from < end)
                std::fill(row + from, row + end, colour);
        }
    }
}

#ifdef __SSE2__
// The face of a whole window is more than any cache holds: streaming stores
// write it without first reading each of its lines from memory.
void fillFace(QImage& image, const QRect& box, QRgb face)
{
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const __m128i four = _mm_set1_epi32(static_cast<int>(face));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* at = reinterpret_cast<QRgb*>(bits + y * stride) + box.left();
        QRgb* const end = at + box.width();
        for (; at < end && reinterpret_cast<quintptr>(at) % 16 != 0; ++at)
            *at = face;
        for (; end - at >= 4; at += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), four);
        std::fill(at, end, face);
    }
    _mm_sfence();
}
#endif

// The painter's device pixels as 32-bit pixels in memory, when they are.
QImage* directPixels(QPainter& painter)
{
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // A shared image would detach from what the painter paints.
    if (!image->isDetached()
        || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return image;
}

} // namespace

// The chart in the device pixels of one paint, the widget's top-left at 0, 0.
struct PopulationChart::DeviceChart {
    DevicePixels pixels;
    int line = 1;
    QRect area;  // the whole widget
    QRect frame; // the back wall's outline, its lines inside
    AxisScale horizontal;
    AxisScale vertical;
    std::vector<DottedLine> grid;
    ChartLayout layout; // in logical pixels

    DeviceChart(const ChartLayout& logical, QSize size, qreal ratio)
        : pixels{ratio}, line(pixels.line()), area(0, 0, pixels.at(size.width()), pixels.at(size.height())),
          frame(QPoint(pixels.at(logical.plot.left()), pixels.at(logical.plot.top())),
                QPoint(pixels.at(logical.plot.right()) + line - 1, pixels.at(logical.plot.bottom()) + line - 1)),
          horizontal(pixels.axis(logical.horizontal)), vertical(pixels.axis(logical.vertical)), layout(logical)
    {
        const int left = frame.left(), top = frame.top();
        const int right = frame.right() + 1 - line, bottom = frame.bottom() + 1 - line;
        for (const double value : layout.horizontalLabels) {
            const int x = horizontal.pixel(value);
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
        return {horizontal.pixel(series.x(index)), vertical.pixel(series.y(index))};
    }
    QSize circleHalf(const PointSeriesStyle& style) const
    {
        return {pixels.at(style.horizSize), pixels.at(style.vertSize)};
    }
};

// The device's own pixels, where a paint can write them directly.
struct PopulationChart::PixelTarget {
    QImage* image;
    QPoint origin;       // the widget's top-left in the image
    QVector<QRect> clip; // what the paint may touch, in the image
};

PopulationChart::PopulationChart(QWidget* parent)
    : QWidget(parent), m_labels(labelFont())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PopulationChart::addSeries(PointSeries& series, const PointSeriesStyle& style)
{
    m_members.push_back({&series, style});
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
    m_leftAxisMinimum = minimum;
    update();
}

// Called on every clear and add of a run: must stay this cheap.
void PopulationChart::scheduleRepaint()
{
    if (m_repaintPending)
        return;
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
            horizontal.high = std::max(horizontal.high, member.style.horizSize + 1);
            vertical.high = std::max(vertical.high, member.style.vertSize + 1);
        }
    }
    horizontal.low = horizontal.high;
    std::optional<double> fixedMinimum;
    if (m_leftAxisAutomaticMinimum)
        vertical.low = vertical.high;
    else
        fixedMinimum = m_leftAxisMinimum;

    const DataExtent extent = dataExtent(series);
    return layoutChart(size(), horizontalRange(extent), horizontal, verticalRange(extent, fixedMinimum),
                       vertical, m_labels, locale());
}

void PopulationChart::render(QImage& image, Drawing drawing, qreal ratio) const
{
    const QSize pixels = size() * ratio;
    if (image.size() != pixels || image.format() != QImage::Format_RGB32)
        image = QImage(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint(painter, drawing);
}

void PopulationChart::paintEvent(QPaintEvent*)
{
    guardHandler([this] {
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
    const bool aligned =
        toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22() && toDevice.m11() > 0;
    const qreal ratio = aligned ? toDevice.m11() : 1;
    const DeviceChart chart(currentLayout(), size(), ratio);
    const QPoint origin(qRound(toDevice.dx()), qRound(toDevice.dy()));
    // One unit a device pixel, the widget's top-left on a whole pixel.
    const QTransform devicePixels = aligned ? QTransform(1 / ratio, 0, 0, 1 / ratio, (origin.x() - toDevice.dx()) / ratio,
                                                         (origin.y() - toDevice.dy()) / ratio)
                                            : QTransform();

    std::optional<PixelTarget> target;
    if (QImage* image = aligned && drawing == Drawing::Direct ? directPixels(painter) : nullptr) {
        const QRect widget = chart.area.translated(origin).intersected(image->rect());
        const QRegion systemClip = painter.paintEngine()->systemClip();
        const QRegion allowed = systemClip.isEmpty() ? QRegion(widget) : systemClip.intersected(widget);
        target = PixelTarget{image, origin, {allowed.begin(), allowed.end()}};
    }

    painter.save();
    painter.setWorldTransform(devicePixels, true);
    drawChrome(painter, chart, target ? &*target : nullptr);
    painter.restore();
    drawLabels(painter, chart.layout);
    painter.save();
    painter.setWorldTransform(devicePixels, true);
    if (target)
        stampPoints(*target, chart);
    else
        drawPointsPlain(painter, chart);
    painter.restore();
}

QColor PopulationChart::fillColour(const Member& member, int index) const
{
    QColor colour = member.style.pointerBrush;
    if (!colour.isValid()) {
        const std::uint32_t stored = member.series->colour(index);
        // Stored colours are 0x00BBGGRR.
        colour = stored == PointSeries::NoColour
                     ? member.style.seriesColour
                     : QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    }
    colour.setAlpha(255);
    return colour;
}

void PopulationChart::drawChrome(QPainter& painter, const DeviceChart& chart, const PixelTarget* target) const
{
    using namespace ChartMetrics;
    const int line = chart.line;
    const QColor face = palette().color(QPalette::Button);
#ifdef __SSE2__
    if (target) {
        const QRect widget = chart.area.translated(target->origin);
        for (const QRect& clip : target->clip)
            fillFace(*target->image, widget.intersected(clip), face.rgb());
    } else
#endif
        painter.fillRect(chart.area, face);
    if (m_bevelOuter != NoBevel)
        drawBevel(painter, chart.area, palette(), m_bevelOuter == Lowered, line);

    const QRect& frame = chart.frame;
    const int right = frame.right() + 1 - line, bottom = frame.bottom() + 1 - line;
    painter.fillRect(frame.left(), frame.top(), frame.width(), line, AxisColour);
    painter.fillRect(frame.left(), frame.top(), line, frame.height(), AxisColour);
    painter.fillRect(right, frame.top(), line, frame.height(), AxisColour);
    painter.fillRect(frame.left(), bottom, frame.width(), line, AxisColour);

    if (target) {
        for (const QRect& clip : target->clip)
            for (const DottedLine& dotted : chart.grid)
                writeDots(*target->image, {dotted.from + target->origin, dotted.length, dotted.vertical}, line,
                          TickColour.rgb(), clip);
    } else {
        // A wider dashed pen comes out solid: thin lines side by side instead.
        QPen gridPen(TickColour, 1);
        gridPen.setDashPattern({qreal(line), qreal(line)});
        painter.setPen(gridPen);
        for (const DottedLine& dotted : chart.grid) {
            const QPoint last = dotted.vertical ? QPoint(0, dotted.length - 1) : QPoint(dotted.length - 1, 0);
            const QPoint across = dotted.vertical ? QPoint(1, 0) : QPoint(0, 1);
            for (int i = 0; i < line; ++i)
                painter.drawLine(dotted.from + i * across, dotted.from + i * across + last);
        }
    }

    const int axisWidth = AxisLineWidth * line;
    painter.fillRect(frame.left() - line, frame.top(), axisWidth, frame.height(), AxisColour);
    painter.fillRect(frame.left() - line, bottom, frame.width() + line, axisWidth, AxisColour);

    const auto ticks = [&](const std::vector<double>& labels, double step, const AxisScale& axis) {
        const auto tick = [&](double value, int logicalLength) {
            const int at = axis.pixel(value);
            const int length = chart.pixels.at(logicalLength);
            if (axis.vertical)
                painter.fillRect(frame.left() - (AxisLineWidth - 1) * line - length, at, length, line, TickColour);
            else
                painter.fillRect(at, bottom + axisWidth, line, length, TickColour);
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            tick(labels[i], TickLength);
            if (i + 1 == labels.size())
                break;
            for (int minor = 1; minor <= MinorTicksBetweenLabels; ++minor)
                tick(labels[i] + step * minor / (MinorTicksBetweenLabels + 1), MinorTickLength);
        }
    };
    ticks(chart.layout.horizontalLabels, chart.layout.horizontalStep, chart.horizontal);
    ticks(chart.layout.verticalLabels, chart.layout.verticalStep, chart.vertical);
}

void PopulationChart::drawLabels(QPainter& painter, const ChartLayout& layout) const
{
    using namespace ChartMetrics;
    const QRect& plot = layout.plot;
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
        draw(layout.horizontal.pixel(value) - m_labels.width(text) / 2, plot.bottom() + ToLabel + 1, text);
    }
    for (const double value : layout.verticalLabels) {
        const QString text = formatLabel(value, locale);
        draw(plot.left() - ToLabel - m_labels.width(text), layout.vertical.pixel(value) - height / 2, text);
    }
}

void PopulationChart::drawPointsPlain(QPainter& painter, const DeviceChart& chart) const
{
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

void PopulationChart::stampPoints(const PixelTarget& target, const DeviceChart& chart) const
{
    const QRect reach = (m_clipPoints ? chart.frame : chart.area).translated(target.origin);
    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    std::vector<CircleSprite> sprites;
    for (const QRect& allowed : target.clip) {
        const QRect clip = reach.intersected(allowed);
        if (clip.isEmpty())
            continue;
        for (const Member& member : m_members) {
            const QSize half = chart.circleHalf(member.style);
            const CircleSprite* sprite = nullptr;
            std::uint32_t stored = 0;
            QPoint stamped;
            for (int i = 0; i < member.series->count(); ++i) {
                // Points of one stored colour share their fill; the same circle
                // again on the same pixel changes nothing.
                if (sprite && member.series->colour(i) == stored) {
                    const QPoint centre = chart.centre(*member.series, i) + target.origin;
                    if (centre != stamped)
                        sprite->stamp(bits, stride, centre, clip);
                    stamped = centre;
                    continue;
                }
                stored = member.series->colour(i);
                const QRgb fill = fillColour(member, i).rgb();
                if (!sprite || !sprite->draws(fill, half)) {
                    auto found = std::find_if(sprites.begin(), sprites.end(),
                                              [&](const CircleSprite& s) { return s.draws(fill, half); });
                    if (found == sprites.end())
                        found = sprites.emplace(sprites.end(), fill, half, chart.line);
                    sprite = &*found;
                }
                stamped = chart.centre(*member.series, i) + target.origin;
                sprite->stamp(bits, stride, stamped, clip);
            }
        }
    }
}
