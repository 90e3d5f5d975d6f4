// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/population_chart.h"

#include "core/application.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <qdrawutil.h>

#include <algorithm>
#include <cstring>

namespace {

const QColor AxisColour = Qt::black;
const QColor TickColour(128, 128, 128);
const QColor OutlineColour = Qt::black;

QPen outlinePen()
{
    return QPen(OutlineColour, 1);
}

QRect circleBounds(QPoint centre, const PointSeriesStyle& style)
{
    return QRect(centre.x() - style.horizSize, centre.y() - style.vertSize, 2 * style.horizSize,
                 2 * style.vertSize);
}

// A circle drawn once by QPainter exactly as drawEllipse draws it at any whole
// pixel, kept as runs of opaque pixels to copy.
class CircleSprite {
public:
    CircleSprite(QRgb fill, const PointSeriesStyle& style) : m_fill(fill), m_style(style)
    {
        const int pad = 2;
        QImage image(2 * (style.horizSize + pad) + 1, 2 * (style.vertSize + pad) + 1,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(outlinePen());
            painter.setBrush(QColor(fill));
            painter.drawEllipse(circleBounds(QPoint(style.horizSize + pad, style.vertSize + pad), style));
        }
        m_originX = -style.horizSize - pad;
        m_originY = -style.vertSize - pad;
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
            }
        }
    }

    bool draws(QRgb fill, const PointSeriesStyle& style) const
    {
        return fill == m_fill && style.horizSize == m_style.horizSize &&
               style.vertSize == m_style.vertSize;
    }

    void stamp(QImage& image, QPoint centre, const QRect& clip) const
    {
        const qsizetype stride = image.bytesPerLine();
        uchar* bits = image.bits();
        for (const Run& run : m_runs) {
            const int y = centre.y() + run.dy;
            if (y < clip.top() || y > clip.bottom())
                continue;
            const int from = std::max(centre.x() + run.dx, clip.left());
            const int to = std::min(centre.x() + run.dx + run.length, clip.right() + 1);
            if (from >= to)
                continue;
            auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
            const QRgb* source = m_pixels.data() + run.first + (from - centre.x() - run.dx);
            std::memcpy(row + from, source, static_cast<std::size_t>(to - from) * sizeof(QRgb));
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
    PointSeriesStyle m_style;
    int m_originX = 0;
    int m_originY = 0;
    std::vector<Run> m_runs;
    std::vector<QRgb> m_pixels;
};

} // namespace

PopulationChart::PopulationChart(QWidget* parent) : QWidget(parent)
{
    // 8 points at the 96 pixels per inch the chart was laid out for, whatever
    // the screen says, so that measuring and painting agree.
    m_labelFont.setFamily(QStringLiteral("Arial"));
    m_labelFont.setPixelSize(11);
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
                       vertical, QFontMetrics(m_labelFont), locale());
}

void PopulationChart::render(QImage& image, PointDrawing drawing) const
{
    if (image.size() != size() || image.format() != QImage::Format_RGB32)
        image = QImage(size(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    const ChartLayout layout = currentLayout();
    QPainter painter(&image);
    drawChrome(painter, layout);
    if (drawing == PointDrawing::Plain) {
        drawPointsPlain(painter, layout);
        return;
    }
    painter.end();
    stampPoints(image, layout);
}

void PopulationChart::paintEvent(QPaintEvent*)
{
    guardHandler([this] {
        m_repaintPending = false;
        render(m_buffer, PointDrawing::Sprites);
        if (!m_buffer.isNull())
            QPainter(this).drawImage(0, 0, m_buffer);
    });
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

void PopulationChart::drawChrome(QPainter& painter, const ChartLayout& layout) const
{
    using namespace ChartMetrics;
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_bevelOuter != NoBevel)
        qDrawShadePanel(&painter, rect(), palette(), m_bevelOuter == Lowered, 1);

    const QRect& plot = layout.plot;
    painter.setPen(QPen(AxisColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot.adjusted(0, 0, -1, -1));

    QPen gridPen(TickColour, 1);
    gridPen.setDashPattern({1.0, 1.0});
    painter.setPen(gridPen);
    for (const double value : layout.horizontalLabels) {
        const int x = layout.horizontal.pixel(value);
        if (x > plot.left() && x < plot.right())
            painter.drawLine(x, plot.top() + 1, x, plot.bottom() - 1);
    }
    for (const double value : layout.verticalLabels) {
        const int y = layout.vertical.pixel(value);
        if (y > plot.top() && y < plot.bottom())
            painter.drawLine(plot.left() + 1, y, plot.right() - 1, y);
    }

    painter.fillRect(plot.left() - 1, plot.top(), AxisLineWidth, plot.height(), AxisColour);
    painter.fillRect(plot.left() - 1, plot.bottom(), plot.width() + 1, AxisLineWidth, AxisColour);

    const auto ticks = [&](const std::vector<double>& labels, double step, const AxisScale& axis) {
        const auto tick = [&](double value, int length) {
            const int at = axis.pixel(value);
            if (axis.vertical)
                painter.fillRect(plot.left() - (AxisLineWidth - 1) - length, at, length, 1, TickColour);
            else
                painter.fillRect(at, plot.bottom() + AxisLineWidth, 1, length, TickColour);
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            tick(labels[i], TickLength);
            if (i + 1 == labels.size())
                break;
            for (int minor = 1; minor <= MinorTicksBetweenLabels; ++minor)
                tick(labels[i] + step * minor / (MinorTicksBetweenLabels + 1), MinorTickLength);
        }
    };
    ticks(layout.horizontalLabels, layout.horizontalStep, layout.horizontal);
    ticks(layout.verticalLabels, layout.verticalStep, layout.vertical);

    painter.setFont(m_labelFont);
    painter.setPen(AxisColour);
    const QLocale locale = this->locale();
    const QFontMetrics metrics(m_labelFont);
    const int height = metrics.height();
    for (const double value : layout.horizontalLabels) {
        const int x = layout.horizontal.pixel(value);
        const QString text = formatLabel(value, locale);
        const int width = metrics.horizontalAdvance(text);
        painter.drawText(QRect(x - width / 2, plot.bottom() + ToLabel + 1, width, height),
                         Qt::AlignLeft | Qt::AlignTop, text);
    }
    for (const double value : layout.verticalLabels) {
        const int y = layout.vertical.pixel(value);
        const QString text = formatLabel(value, locale);
        const int width = metrics.horizontalAdvance(text);
        painter.drawText(QRect(plot.left() - ToLabel - width, y - height / 2, width, height),
                         Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void PopulationChart::drawPointsPlain(QPainter& painter, const ChartLayout& layout) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(outlinePen());
    if (m_clipPoints)
        painter.setClipRect(layout.plot);
    for (const Member& member : m_members) {
        for (int i = 0; i < member.series->count(); ++i) {
            const QPoint centre(layout.horizontal.pixel(member.series->x(i)),
                                layout.vertical.pixel(member.series->y(i)));
            painter.setBrush(fillColour(member, i));
            painter.drawEllipse(circleBounds(centre, member.style));
        }
    }
}

void PopulationChart::stampPoints(QImage& image, const ChartLayout& layout) const
{
    const QRect clip = m_clipPoints ? layout.plot.intersected(image.rect()) : image.rect();
    std::vector<CircleSprite> sprites;
    for (const Member& member : m_members) {
        const CircleSprite* sprite = nullptr;
        for (int i = 0; i < member.series->count(); ++i) {
            const QRgb fill = fillColour(member, i).rgb();
            if (!sprite || !sprite->draws(fill, member.style)) {
                auto found = std::find_if(sprites.begin(), sprites.end(), [&](const CircleSprite& s) {
                    return s.draws(fill, member.style);
                });
                if (found == sprites.end())
                    found = sprites.emplace(sprites.end(), fill, member.style);
                sprite = &*found;
            }
            sprite->stamp(image, QPoint(layout.horizontal.pixel(member.series->x(i)),
                                        layout.vertical.pixel(member.series->y(i))),
                          clip);
        }
    }
}
