// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the splash picture and the application icon and writes them into the
// source folder given as the only argument: app/splash.jpg (a progressive
// JPEG, 500 x 375), resources/MAINICON.xpm (32 x 32 in the standard 16-colour
// palette, the window icon), the icon theme's pictures under
// resources/icons/hicolor/ (PNG at each size, and SVG) and the Windows
// executable's icon resources/zaverida.ico.
// The committed files are this program's output; run it again after changing
// a drawing.
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <array>
#include <cstdio>
#include <limits>

namespace {

// Draws a fish facing right with its body centred at the origin; the caller
// mirrors and places it. length is the body's length without the tail, depth
// the body's height. The scales need a clip, which the SVG writer does not keep.
void drawFish(QPainter& p, qreal length, qreal depth, const QColor& back, const QColor& belly,
              bool barbels, bool scales)
{
    const qreal half = length / 2;
    const qreal top = depth / 2;

    // Tail: a forked fin behind the body.
    QPainterPath tail;
    tail.moveTo(-half + length * 0.04, 0);
    tail.cubicTo(-half - length * 0.10, -top * 0.2, -half - length * 0.22, -top * 0.9, -half - length * 0.30, -top * 1.05);
    tail.quadTo(-half - length * 0.24, -top * 0.2, -half - length * 0.20, 0);
    tail.quadTo(-half - length * 0.24, top * 0.2, -half - length * 0.30, top * 1.05);
    tail.cubicTo(-half - length * 0.22, top * 0.9, -half - length * 0.10, top * 0.2, -half + length * 0.04, 0);
    QLinearGradient tailShade(-half - length * 0.3, 0, -half, 0);
    tailShade.setColorAt(0, back.darker(160));
    tailShade.setColorAt(1, back);
    p.setPen(QPen(back.darker(220), 1.5));
    p.setBrush(tailShade);
    p.drawPath(tail);

    // Dorsal fin along the back, long for both species, higher on the crucian.
    QPainterPath dorsal;
    dorsal.moveTo(-half * 0.55, -top * 0.80);
    dorsal.cubicTo(-half * 0.45, -top * 1.45, half * 0.10, -top * 1.35, half * 0.25, -top * 0.92);
    dorsal.lineTo(-half * 0.55, -top * 0.80);
    p.setBrush(back.darker(130));
    p.drawPath(dorsal);

    // Belly fins.
    QPainterPath pelvic;
    pelvic.moveTo(-half * 0.05, top * 0.85);
    pelvic.quadTo(-half * 0.20, top * 1.45, -half * 0.35, top * 1.35);
    pelvic.quadTo(-half * 0.25, top * 1.0, -half * 0.30, top * 0.80);
    p.drawPath(pelvic);
    QPainterPath anal;
    anal.moveTo(-half * 0.50, top * 0.70);
    anal.quadTo(-half * 0.65, top * 1.25, -half * 0.78, top * 1.05);
    anal.quadTo(-half * 0.70, top * 0.8, -half * 0.72, top * 0.55);
    p.drawPath(anal);

    // Body: a spindle, blunt at the head.
    QPainterPath body;
    body.moveTo(half, top * 0.05);
    body.cubicTo(half * 0.95, -top * 0.75, half * 0.35, -top * 1.02, -half * 0.05, -top);
    body.cubicTo(-half * 0.55, -top * 0.95, -half * 0.85, -top * 0.45, -half, 0);
    body.cubicTo(-half * 0.85, top * 0.45, -half * 0.55, top * 0.95, -half * 0.05, top);
    body.cubicTo(half * 0.35, top * 1.02, half * 0.95, top * 0.75, half, top * 0.05);
    QLinearGradient shade(0, -top, 0, top);
    shade.setColorAt(0, back.darker(140));
    shade.setColorAt(0.45, back);
    shade.setColorAt(1, belly);
    p.setPen(QPen(back.darker(250), 2));
    p.setBrush(shade);
    p.drawPath(body);

    // Scales: rows of small arcs, clipped to the body.
    if (scales) {
        p.save();
        p.setClipPath(body);
        p.setPen(QPen(back.darker(170), 1));
        p.setBrush(Qt::NoBrush);
        const qreal scale = depth / 9;
        for (qreal y = -top; y < top; y += scale * 0.8) {
            const qreal shift = (static_cast<int>((y + top) / (scale * 0.8)) % 2) * scale / 2;
            for (qreal x = -half; x < half * 0.45; x += scale)
                p.drawArc(QRectF(x + shift, y, scale, scale), 90 * 16, -180 * 16);
        }
        p.restore();
    }

    // Gill cover and eye.
    p.setPen(QPen(back.darker(230), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(half * 0.35, -top * 0.75, half * 0.35, top * 1.5), 100 * 16, 160 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(QPointF(half * 0.78, -top * 0.28), depth * 0.07, depth * 0.07);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(half * 0.79, -top * 0.28), depth * 0.04, depth * 0.04);

    // The carp's barbels at the corner of its mouth.
    if (barbels) {
        p.setPen(QPen(back.darker(200), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath whisker;
        whisker.moveTo(half * 0.97, top * 0.15);
        whisker.quadTo(half * 1.05, top * 0.45, half * 0.98, top * 0.62);
        p.drawPath(whisker);
    }
}

QImage splashPicture()
{
    QImage image(500, 375, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 500, 375);
    ground.setColorAt(0.0, QColor(96, 32, 128));   // purple
    ground.setColorAt(0.5, QColor(40, 140, 70));   // green
    ground.setColorAt(1.0, QColor(240, 140, 30));  // orange
    p.fillRect(image.rect(), ground);

    // A soft light behind each fish keeps them apart from the ground.
    for (const QPointF centre : {QPointF(250, 120), QPointF(250, 265)}) {
        QRadialGradient glow(centre, 150);
        glow.setColorAt(0, QColor(255, 255, 255, 70));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(image.rect(), glow);
    }

    // Carp: long body, upper half, facing left.
    p.save();
    p.translate(255, 120);
    p.scale(-1, 1);
    drawFish(p, 230, 72, QColor(150, 110, 40), QColor(235, 205, 120), true, true);
    p.restore();

    // Crucian carp: round, deep body, lower half, facing right.
    p.save();
    p.translate(240, 265);
    drawFish(p, 170, 100, QColor(170, 150, 60), QColor(240, 230, 170), false, true);
    p.restore();
    return image;
}

// The standard 16-colour palette.
constexpr std::array<QRgb, 16> Palette16 = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

int nearestPaletteIndex(QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(Palette16.size()); ++i) {
        const int dr = qRed(colour) - qRed(Palette16[i]);
        const int dg = qGreen(colour) - qGreen(Palette16[i]);
        const int db = qBlue(colour) - qBlue(Palette16[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The icon's one design on a square of 32 units: water, the pond's floor and a
// crucian carp. The theme icons round the square's corners and draw the fish
// at a finer scale, with thinner lines and without scales; the 16-colour
// window icon keeps the full square and the coarse lines that its 32 pixels
// need.
void drawIcon(QPainter& p, qreal size, bool themeIcon)
{
    p.save();
    p.scale(size / 32, size / 32);
    QPainterPath square;
    if (themeIcon)
        square.addRoundedRect(QRectF(0, 0, 32, 32), 5, 5);
    else
        square.addRect(QRectF(0, 0, 32, 32));
    QPainterPath floor;
    floor.addRect(QRectF(0, 22, 32, 10));
    p.setPen(Qt::NoPen);
    p.fillPath(square, QColor(0, 128, 128));
    p.fillPath(square.intersected(floor), QColor(0, 0, 128));
    p.translate(17, 15);
    const qreal detail = themeIcon ? 4 : 1;
    p.scale(1 / detail, 1 / detail);
    drawFish(p, 20 * detail, 12 * detail, QColor(255, 255, 0), QColor(255, 255, 255), false, !themeIcon);
    p.restore();
}

// The window icon as palette indices, drawn in true colour and mapped to the
// nearest colour of the palette, without dithering.
QList<int> iconPicture()
{
    QImage drawing(32, 32, QImage::Format_RGB32);
    QPainter p(&drawing);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawIcon(p, 32, false);
    p.end();

    QList<int> indices;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            indices.append(nearestPaletteIndex(drawing.pixel(x, y)));
    return indices;
}

QImage themeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, size, true);
    return image;
}

// XPM with the whole palette declared, one character per pixel: Qt's own
// writer would keep only the colours in use.
QByteArray iconXpm(const QList<int>& indices)
{
    static constexpr char Keys[] = "0123456789abcdef";
    QByteArray xpm = "/* XPM */\nstatic const char* MAINICON[] = {\n\"32 32 16 1\",\n";
    for (int i = 0; i < 16; ++i)
        xpm += QStringLiteral("\"%1 c #%2\",\n")
                   .arg(QChar::fromLatin1(Keys[i]))
                   .arg(Palette16[i] & 0xffffff, 6, 16, QChar(u'0'))
                   .toLatin1();
    for (int y = 0; y < 32; ++y) {
        xpm += '"';
        for (int x = 0; x < 32; ++x)
            xpm += Keys[indices[y * 32 + x]];
        xpm += y == 31 ? "\"};\n" : "\",\n";
    }
    return xpm;
}

// The icon theme's sizes, as Debian's desktops ask for them.
constexpr std::array<int, 8> ThemeSizes = {16, 22, 24, 32, 48, 64, 128, 256};

bool writeThemeIcons(const QString& theme)
{
    for (const int size : ThemeSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        QImageWriter png(folder + QStringLiteral("/zaverida.png"), "png");
        if (!QDir().mkpath(folder) || !png.write(themeIcon(size))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(png.fileName()), qPrintable(png.errorString()));
            return false;
        }
    }
    const QString folder = theme + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(folder))
        return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QStringLiteral("/zaverida.svg"));
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRectF(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Заверида"));
    QPainter p(&svg);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, 32, true);
    return p.end();
}

// The sizes Windows asks an executable's icon for, each a PNG image: an ICO
// directory of 16-byte entries, then the images.
bool writeWindowsIcon(const QString& path)
{
    constexpr std::array<int, 7> sizes = {16, 24, 32, 48, 64, 128, 256};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    QList<QByteArray> images;
    quint32 offset = 6 + 16 * sizes.size();
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        themeIcon(size).save(&buffer, "png");
        const auto side = quint8(size == 256 ? 0 : size); // 0 stands for 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(png.size())
            << offset;
        offset += png.size();
        images.append(png);
    }
    for (const QByteArray& png : std::as_const(images))
        out.writeRawData(png.constData(), int(png.size()));
    return out.status() == QDataStream::Ok && file.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <source folder>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString folder = source + QStringLiteral("/resources");

    QImageWriter splash(source + QStringLiteral("/app/splash.jpg"), "jpeg");
    splash.setQuality(90);
    splash.setProgressiveScanWrite(true);
    if (!splash.write(splashPicture())) {
        std::fprintf(stderr, "splash.jpg: %s\n", qPrintable(splash.errorString()));
        return 1;
    }
    QFile icon(folder + QStringLiteral("/MAINICON.xpm"));
    if (!icon.open(QIODevice::WriteOnly) || icon.write(iconXpm(iconPicture())) < 0) {
        std::fprintf(stderr, "MAINICON.xpm: %s\n", qPrintable(icon.errorString()));
        return 1;
    }
    if (!writeWindowsIcon(folder + QStringLiteral("/zaverida.ico"))) {
        std::fprintf(stderr, "zaverida.ico: cannot be written\n");
        return 1;
    }
    return writeThemeIcons(folder + QStringLiteral("/icons/hicolor")) ? 0 : 1;
}
