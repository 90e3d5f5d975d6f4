// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's quick way to its device's pixels. Where a paint goes to a 32-bit
// image in memory, the face, the grid's dots and the circles are written into
// it directly, every pixel as QPainter draws it; the chart lays them out and
// draws everything else through QPainter. Positions are device pixels from the
// widget's top-left; nothing is written outside what the paint may touch.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QPainter;

// The box QPainter::drawEllipse takes for a circle `half` round its centre.
inline QRect circleBounds(QPoint centre, QSize half)
{
    return QRect(centre.x() - half.width(), centre.y() - half.height(), 2 * half.width(), 2 * half.height());
}

// A dotted line `width` pixels wide: squares of that size, one every two, the
// first at `from`, as a pen dashed one on and one off draws it.
struct DottedLine {
    QPoint from;
    int length; // the last dot starts before from + length
    bool vertical;
};

class ChartRaster {
public:
    // The painter's device pixels, when they are 32-bit pixels in memory, for
    // a widget of `size` whose top-left lies at `origin` among them.
    static std::optional<ChartRaster> reach(QPainter& painter, QPoint origin, QSize size);

    // With streaming stores: a whole window's face is more than any cache holds.
    void fill(const QRect& box, QRgb colour);
    void drawDots(const DottedLine& line, int width, QRgb colour);

private:
    friend class CircleStamps;
    ChartRaster(QImage& image, QPoint origin, std::vector<QRect> clip);

    QImage* m_image;
    QPoint m_origin;           // the widget's top-left in the image
    std::vector<QRect> m_clip; // what the paint may touch, in the image
};

// A circle drawn once by QPainter exactly as drawEllipse draws it at any whole
// pixel, kept as runs of opaque pixels to copy.
class CircleSprite {
public:
    CircleSprite(QRgb fill, QSize half, QRgb outline, int outlineWidth);

    bool draws(QRgb fill, QSize half) const { return fill == m_fill && half == m_half; }
    // Into 32-bit pixels `stride` bytes a row.
    void stamp(uchar* bits, qsizetype stride, QPoint centre, const QRect& clip) const;

private:
    struct Run {
        int dx;
        int dy;
        int length;
        int first;
    };
    void keepRuns(const QImage& image, QPoint origin);

    QRgb m_fill;
    QSize m_half;
    QRect m_bounds; // of the opaque pixels, round the centre
    std::vector<Run> m_runs;
    std::vector<QRgb> m_pixels;
};

// Circles of a chosen fill and size stamped one after another, each drawn
// once; `reach` bounds them besides the paint's own clip.
class CircleStamps {
public:
    CircleStamps(const ChartRaster& raster, const QRect& reach, QRgb outline, int outlineWidth);

    void select(QRgb fill, QSize half);
    // Of the fill and size selected last. Inline: a repaint stamps every point.
    void stamp(QPoint centre)
    {
        // The same circle again on the same pixels changes nothing.
        if (m_selected == m_lastSprite && centre == m_lastCentre)
            return;
        m_lastSprite = m_selected;
        m_lastCentre = centre;
        const CircleSprite& sprite = m_sprites[m_selected];
        for (const QRect& clip : m_clip)
            sprite.stamp(m_bits, m_stride, centre + m_origin, clip);
    }

private:
    uchar* m_bits;
    qsizetype m_stride;
    QPoint m_origin;
    std::vector<QRect> m_clip;
    QRgb m_outline;
    int m_outlineWidth;
    std::vector<CircleSprite> m_sprites;
    std::size_t m_selected = 0;
    std::optional<std::size_t> m_lastSprite;
    QPoint m_lastCentre;
};
