// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_raster.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Runs of a circle are short: fixed-size copies, which the compiler inlines,
// beat a call to copy each.
void copyShort(QRgb* to, const QRgb* from, int count)
{
    // The constant size is what lets the compiler inline the copy; a count of 7 goes as 4, 2 and
    // 1.
    for (; count >= 4; count -= 4, to += 4, from += 4)
        std::memcpy(to, from, 4 * sizeof(QRgb));
    // At most three pixels remain, so the two low bits of count describe them.
    if (count & 2) {
        std::memcpy(to, from, 2 * sizeof(QRgb));
        to += 2;
        from += 2;
    }
    if (count & 1)
        *to = *from;
}

// Rows of 32-bit pixels, found without asking the image each time.
struct Rows {
    uchar* bits;
    // In bytes, so it is applied before the cast to pixels.
    qsizetype stride;

    // The non-const bits() would detach a shared image and hand out the copy's memory; imageOf()
    // has refused such images before a raster exists.
    explicit Rows(QImage& image) : bits(image.bits()), stride(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
};

// The box must lie within the image, as nothing is checked here; fill() passes only parts cut to
// the clip.
void fillStreaming(const Rows& rows, const QRect& box, QRgb colour)
{
#ifdef __SSE2__
    // Streaming stores write the face without first reading each of its
    // lines from memory.
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* at = rows[y] + box.left();
        QRgb* const end = at + box.width();
        // _mm_stream_si128 needs an address divisible by 16, so up to three pixels are written
        // singly first.
        for (; at < end && reinterpret_cast<quintptr>(at) % 16 != 0; ++at)
            *at = colour;
        for (; end - at >= 4; at += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), four);
        // The last pixels, fewer than four, that do not fill a whole store.
        std::fill(at, end, colour);
    }
    // Streaming stores are weakly ordered; the fence puts them before any later store.
    _mm_sfence();
#else
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::fill_n(rows[y] + box.left(), box.width(), colour);
#endif
}

// `line` and `clip` in the image.
void writeDots(const Rows& rows, const DottedLine& line, int width, QRgb colour, const QRect& clip)
{
    const QSize extent = line.vertical ? QSize(width, line.length) : QSize(line.length, width);
    const QRect box = QRect(line.from, extent).intersected(clip);
    if (box.isEmpty())
        return;
    // A dot and the gap after it are each `width` long, so the width must be above zero for the
    // divisions below.
    const int period = 2 * width;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* const pixels = rows[y];
        if (line.vertical) {
            // The phase counts from the line's own start, not from the clipped box, so pieces
            // drawn through separate clip rectangles join up. With width 2, rows 0 and 1 are
            // filled and rows 2 and 3 left.
            if ((y - line.from.y()) % period < width)
                std::fill_n(pixels + box.left(), box.width(), colour);
            continue;
        }
        // Start of the last dot at or before the box's left edge. A line from 10 with period 4 and
        // a box from 17 gives 14; that dot ends before 17 and is skipped, and the next starts at
        // 18.
        const int first = line.from.x() + (box.left() - line.from.x()) / period * period;
        for (int x = first; x <= box.right(); x += period) {
            // The first dot may end before the box begins.
            const int from = std::max(x, box.left());
            const int end = std::min(x + width, box.right() + 1);
            if (from < end)
                std::fill(pixels + from, pixels + end, colour);
        }
    }
}

// The painter's device as 32-bit pixels in memory, when it is.
QImage* imageOf(QPainter& painter)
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

// The painter must be active, as its engine is used unchecked. No value means the pixels cannot be
// written directly; a widget wholly outside the image still gives a raster, with an empty clip
// that draws nothing.
std::optional<ChartRaster> ChartRaster::reach(QPainter& painter, QPoint origin, QSize size)
{
    QImage* image = imageOf(painter);
    if (image == nullptr)
        return std::nullopt;
    const QRect widget = QRect(origin, size).intersected(image->rect());
    const QRegion systemClip = painter.paintEngine()->systemClip();
    // An empty system clip means that there is no restriction, not that nothing may be painted.
    const QRegion allowed = systemClip.isEmpty() ? QRegion(widget) : systemClip.intersected(widget);
    return ChartRaster(*image, origin, {allowed.begin(), allowed.end()});
}

// Keeps a pointer to the image, not a copy, so the raster must not outlive the painter's device.
ChartRaster::ChartRaster(QImage& image, QPoint origin, std::vector<QRect> clip)
    : m_image(&image), m_origin(origin), m_clip(std::move(clip))
{
}

void ChartRaster::fill(const QRect& box, QRgb colour)
{
    const Rows rows(*m_image);
    // The box comes relative to the origin and is moved into the image. The clip's rectangles come
    // from a QRegion and do not overlap, so no pixel is filled twice.
    for (const QRect& clip : m_clip)
        if (const QRect part = box.translated(m_origin).intersected(clip); !part.isEmpty())
            fillStreaming(rows, part, colour);
}

void ChartRaster::drawDots(const DottedLine& line, int width, QRgb colour)
{
    const Rows rows(*m_image);
    // The whole line goes in with each clip rectangle, since writeDots() needs its true start to
    // place the dots.
    for (const QRect& clip : m_clip)
        writeDots(rows, {line.from + m_origin, line.length, line.vertical}, width, colour, clip);
}

CircleSprite::CircleSprite(QRgb fill, QSize half, QRgb outline, int outlineWidth) : m_fill(fill), m_half(half)
{
    // Room for the outline outside the circle, plus one spare pixel. A half size of 3 with an
    // outline of 1 gives a pad of 2, an 11 pixel image and its centre at 5; the odd size gives the
    // circle a middle pixel.
    const int pad = 1 + outlineWidth;
    QImage image(2 * (half.width() + pad) + 1, 2 * (half.height() + pad) + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPoint centre(half.width() + pad, half.height() + pad);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        painter.setPen(QPen(QColor(outline), outlineWidth));
        painter.setBrush(QColor(fill));
        painter.drawEllipse(circleBounds(centre, half));
    }
    // Subtracting the centre turns image positions into offsets from it, which stamp() adds to any
    // centre.
    keepRuns(image, -centre);
}

void CircleSprite::keepRuns(const QImage& image, QPoint origin)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(pixels[x]) == 0) {
                ++x;
                continue;
            }
            // Aliased drawing with opaque colours leaves no partial coverage.
            Q_ASSERT(qAlpha(pixels[x]) == 255);
            // `first` is taken before the run's pixels are appended, so it is the index of its
            // leftmost pixel in m_pixels.
            Run run{x + origin.x(), y + origin.y(), 0, static_cast<int>(m_pixels.size())};
            for (; x < image.width() && qAlpha(pixels[x]) != 0; ++x, ++run.length)
                m_pixels.push_back(pixels[x]);
            m_runs.push_back(run);
            m_bounds |= QRect(run.dx, run.dy, run.length, 1);
        }
    }
}

void CircleSprite::stamp(uchar* bits, qsizetype stride, QPoint centre, const QRect& clip) const
{
    // One test for the whole sprite spares each run its clipping when the circle lies fully
    // inside.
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
        // The pixels cut off on the left are skipped in the source too. A run with dx -3 at centre
        // 10 starts at 7; clipped to 9, it is read from its third pixel.
        copyShort(reinterpret_cast<QRgb*>(bits + y * stride) + from,
                  m_pixels.data() + run.first + (from - centre.x() - run.dx), to - from);
    }
}

CircleStamps::CircleStamps(const ChartRaster& raster, const QRect& reach, QRgb outline, int outlineWidth)
    : m_bits(raster.m_image->bits()), m_stride(raster.m_image->bytesPerLine()), m_origin(raster.m_origin),
      m_outline(outline), m_outlineWidth(outlineWidth)
{
    // The clip is narrowed to `reach` once here, and rectangles that miss it are dropped. The bits
    // pointer is taken once as well, so the image must stay in place while stamps are made.
    for (const QRect& allowed : raster.m_clip)
        if (const QRect clip = reach.translated(m_origin).intersected(allowed); !clip.isEmpty())
            m_clip.push_back(clip);
}

void CircleStamps::select(QRgb fill, QSize half)
{
    const auto found = std::find_if(m_sprites.begin(), m_sprites.end(),
                                    [&](const CircleSprite& sprite) { return sprite.draws(fill, half); });
    // When nothing matches, this is the current size, which is the index the sprite appended below
    // receives. An index also stays right when m_sprites grows.
    m_selected = static_cast<std::size_t>(found - m_sprites.begin());
    if (found == m_sprites.end())
        m_sprites.emplace_back(fill, half, m_outline, m_outlineWidth);
}
