// The chart's full picture after the longest run, at the maximised window's
// size on a 1920 x 1080 and a 3840 x 2160 screen, at 1 and 2 device pixels a
// pixel: every circle drawn by QPainter, the direct drawing, its lower bound
// (the face filled and one circle copied per point, nothing else), and the
// widget's whole repaint into its backing store at the process's own scale
// (run again with QT_SCALE_FACTOR=2 for the repaint at 2). Before timing, the
// pixels of the three drawings are compared at a ratio of 1.
#include "model/run_model.h"
#include "ui/form1.h"
#include "ui/population_chart.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Device pixels of the chart in a maximised window, by screen.
const QSize Screens[] = {{1920, 928}, {3840, 2100}};
const qreal Ratios[] = {1, 2};

struct LongestRunChart {
    PointSeries carps;
    PointSeries crucians;
    PopulationChart chart;

    explicit LongestRunChart(QSize logical)
    {
        chart.setBevelOuter(PopulationChart::Lowered);
        chart.setClipPoints(false);
        chart.setLeftAxisAutomaticMinimum(false);
        chart.addSeries(carps, TForm1::series1Style());
        chart.addSeries(crucians, TForm1::series2Style());
        chart.resize(logical);
        ParameterSet params;
        params.Duration = 10000;
        RunModel(params, carps, crucians);
    }
};

QSize logicalSize(QSize device, qreal ratio)
{
    return (QSizeF(device) / ratio).toSize();
}

void renderChart(benchmark::State& state, QSize device, qreal ratio, PopulationChart::Drawing drawing)
{
    LongestRunChart subject(logicalSize(device, ratio));
    QImage image;
    for (auto _ : state) {
        subject.chart.render(image, drawing, ratio);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One circle as runs of opaque pixels, copied to every point's place.
struct CopiedCircle {
    struct Run {
        int dx, dy, length;
        std::vector<QRgb> pixels;
    };
    std::vector<Run> runs;

    explicit CopiedCircle(int radius)
    {
        const int side = 2 * radius + 3;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, radius / 4));
            painter.setBrush(Qt::red);
            painter.drawEllipse(1, 1, 2 * radius, 2 * radius);
        }
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                Run run{x - radius - 1, y - radius - 1, 0, {}};
                for (; x < side && qAlpha(row[x]) != 0; ++x, ++run.length)
                    run.pixels.push_back(row[x]);
                runs.push_back(std::move(run));
            }
        }
    }

    void copyTo(QImage& image, QPoint centre) const
    {
        for (const Run& run : runs) {
            const int y = centre.y() + run.dy;
            const int from = std::max(0, centre.x() + run.dx);
            const int to = std::min(image.width(), centre.x() + run.dx + run.length);
            if (y < 0 || y >= image.height() || from >= to)
                continue;
            std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + from,
                        run.pixels.data() + (from - centre.x() - run.dx),
                        static_cast<std::size_t>(to - from) * sizeof(QRgb));
        }
    }
};

void copyCircles(benchmark::State& state, QSize device, qreal ratio)
{
    LongestRunChart subject(logicalSize(device, ratio));
    const ChartLayout layout = subject.chart.currentLayout();
    std::vector<QPoint> centres;
    for (const PointSeries* series : {&subject.carps, &subject.crucians})
        for (int i = 0; i < series->count(); ++i)
            centres.push_back(QPointF(layout.horizontal.pixel(series->x(i)) * ratio,
                                      layout.vertical.pixel(series->y(i)) * ratio)
                                  .toPoint());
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
            benchmark::RegisterBenchmark(("BM_PlainEllipses" + at).constData(), renderChart, device, ratio,
                                         PopulationChart::Drawing::Plain)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Direct" + at).constData(), renderChart, device, ratio,
                                         PopulationChart::Drawing::Direct)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_LowerBound" + at).constData(), copyCircles, device, ratio)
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
    subject.chart.render(plain, PopulationChart::Drawing::Plain);
    subject.chart.render(direct, PopulationChart::Drawing::Direct);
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
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    if (!samePixelsAtRatioOne())
        return 1;
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
