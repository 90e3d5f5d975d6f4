// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's full picture after the longest run, at the maximised window's
// size on a 1920 x 1080 and a 3840 x 2160 screen, at 1, 1.5 and 2 device
// pixels a pixel: every circle drawn by QPainter, the direct drawing, its
// lower bound (the face filled by QImage::fill and the circles copied, nothing
// else; the chart's streaming fill of the face beats that fill once the
// picture outgrows the cache), the same bound through QPainter alone (the face
// by fillRect, the circle put down by drawImage: the chart drawn that way
// whole is 1.5 to 3 times slower than the direct drawing), and the widget's
// whole repaint into its backing store at the process's own scale (run again
// with QT_SCALE_FACTOR=2 for the repaint at 2). Before timing, the pixels of
// the three drawings are compared at a ratio of 1.
#include "core/fonts.h"
#include "model/run_model.h"
#include "tests/common/main_window_chart.h"
#include "ui/population_chart.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <vector>

namespace {

// Device pixels of the chart in a maximised window, by screen.
const QSize Screens[] = {{1920, 928}, {3840, 2100}};
const qreal Ratios[] = {1, 1.5, 2};

struct LongestRunChart : MainWindowChart {
    explicit LongestRunChart(QSize logical) : MainWindowChart(logical)
    {
        ParameterSet params;
        params.Duration = 10000;
        RunModel(params, carps, crucians);
    }
};

QSize logicalSize(QSize device, qreal ratio)
{
    return (QSizeF(device) / ratio).toSize();
}

void paintChart(benchmark::State& state, QSize device, qreal ratio, PopulationChart::Drawing drawing)
{
    LongestRunChart subject(logicalSize(device, ratio));
    QImage image;
    for (auto _ : state) {
        subject.chart.paintInto(image, drawing, ratio);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One circle as rows of opaque pixels, copied to every point's place that
// differs from the point before: the face and the circles, nothing else.
struct CopiedCircle {
    int radius;
    int side;
    std::vector<int> rowStart, rowLength;
    std::vector<QRgb> pixels; // side x side
    QImage image;

    explicit CopiedCircle(int radius)
        : radius(radius), side(2 * radius + 1), image(side, side, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, std::max(1, radius / 4)));
            painter.setBrush(Qt::red);
            painter.drawEllipse(0, 0, 2 * radius, 2 * radius);
        }
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            int first = 0;
            while (first < side && qAlpha(row[first]) == 0)
                ++first;
            int last = side - 1;
            while (last >= first && qAlpha(row[last]) == 0)
                --last;
            rowStart.push_back(first);
            rowLength.push_back(last - first + 1);
            pixels.insert(pixels.end(), row, row + side);
        }
    }

    // Whole circles inside the image only, as a lower bound needs.
    void copyTo(QImage& image, QPoint centre) const
    {
        if (centre.x() < radius || centre.y() < radius || centre.x() + radius >= image.width()
            || centre.y() + radius >= image.height())
            return;
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + (centre.y() - radius + y) * stride);
            const QRgb* from = pixels.data() + y * side + rowStart[y];
            QRgb* to = row + centre.x() - radius + rowStart[y];
            for (int i = 0; i < rowLength[y]; ++i)
                to[i] = from[i];
        }
    }
};

// Device pixels of each point that differs from the one before.
std::vector<QPoint> pointCentres(const LongestRunChart& subject, qreal ratio)
{
    const ChartLayout layout = subject.chart.currentLayout();
    std::vector<QPoint> centres;
    for (const PointSeries* series : {&subject.carps, &subject.crucians}) {
        for (int i = 0; i < series->count(); ++i) {
            const QPoint centre = QPointF(layout.horizontal.pixel(series->x(i)) * ratio,
                                          layout.vertical.pixel(series->y(i)) * ratio)
                                      .toPoint();
            if (centres.empty() || centres.back() != centre)
                centres.push_back(centre);
        }
    }
    return centres;
}

void copyCircles(benchmark::State& state, QSize device, qreal ratio)
{
    LongestRunChart subject(logicalSize(device, ratio));
    const std::vector<QPoint> centres = pointCentres(subject, ratio);
    const CopiedCircle circle(qRound(4 * ratio));
    QImage image(device, QImage::Format_RGB32);
    const QRgb face = subject.chart.palette().color(QPalette::Button).rgb();
    for (auto _ : state) {
        image.fill(face);
        for (const QPoint centre : centres)
            circle.copyTo(image, centre);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// As the lower bound, through QPainter alone: the face filled by fillRect and
// the one circle drawn once, put down by drawImage.
void paintCircles(benchmark::State& state, QSize device, qreal ratio)
{
    LongestRunChart subject(logicalSize(device, ratio));
    const std::vector<QPoint> centres = pointCentres(subject, ratio);
    const CopiedCircle circle(qRound(4 * ratio));
    QImage image(device, QImage::Format_RGB32);
    const QColor face = subject.chart.palette().color(QPalette::Button);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), face);
        for (const QPoint centre : centres)
            painter.drawImage(centre - QPoint(circle.radius, circle.radius), circle.image);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The paint event as the window system asks for it, into the backing store.
void widgetRepaint(benchmark::State& state, QSize device)
{
    const qreal ratio = qApp->devicePixelRatio();
    LongestRunChart subject(logicalSize(device, ratio));
    subject.chart.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        subject.chart.repaint();
    state.counters["ratio"] = ratio;
}

void registerAll()
{
    for (const QSize device : Screens) {
        const QString size = QStringLiteral("%1x%2").arg(device.width()).arg(device.height());
        for (const qreal ratio : Ratios) {
            const QByteArray at = QStringLiteral("/%1/ratio:%2").arg(size).arg(ratio).toUtf8();
            benchmark::RegisterBenchmark(("BM_PlainEllipses" + at).constData(), paintChart, device, ratio,
                                         PopulationChart::Drawing::Plain)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Direct" + at).constData(), paintChart, device, ratio,
                                         PopulationChart::Drawing::Direct)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_LowerBound" + at).constData(), copyCircles, device, ratio)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_PainterLowerBound" + at).constData(), paintCircles, device, ratio)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("BM_WidgetRepaint/" + size).toUtf8().constData(), widgetRepaint, device)
            ->Unit(benchmark::kMillisecond);
    }
}

// The direct drawing and the widget's own repaint against plain QPainter.
bool samePixelsAtRatioOne()
{
    LongestRunChart subject(Screens[0]);
    QImage plain, direct;
    subject.chart.paintInto(plain, PopulationChart::Drawing::Plain);
    subject.chart.paintInto(direct, PopulationChart::Drawing::Direct);
    const QImage widget = subject.chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool same = direct == plain && (qApp->devicePixelRatio() != 1 || widget == plain);
    std::printf("pixels at a ratio of 1: %s\n", same ? "identical" : "DIFFERENT");
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useDesignFonts();
    if (!samePixelsAtRatioOne())
        return 1;
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
