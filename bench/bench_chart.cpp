// The chart's full picture after the longest run at 1920 x 940: every circle
// drawn by QPainter against stamped sprites, and a whole widget repaint.
#include "model/run_model.h"
#include "ui/form1.h"
#include "ui/population_chart.h"

#include <QApplication>
#include <QFont>

#include <benchmark/benchmark.h>

namespace {

struct LongestRunChart {
    PointSeries carps;
    PointSeries crucians;
    PopulationChart chart;

    LongestRunChart()
    {
        chart.setBevelOuter(PopulationChart::Lowered);
        chart.setClipPoints(false);
        chart.setLeftAxisAutomaticMinimum(false);
        chart.addSeries(carps, TForm1::series1Style());
        chart.addSeries(crucians, TForm1::series2Style());
        chart.resize(1920, 940);
        ParameterSet params;
        params.Duration = 10000;
        RunModel(params, carps, crucians);
    }
};

void renderChart(benchmark::State& state, PopulationChart::Drawing drawing)
{
    LongestRunChart subject;
    QImage image;
    for (auto _ : state) {
        subject.chart.render(image, drawing);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RenderPlainEllipses(benchmark::State& state)
{
    renderChart(state, PopulationChart::Drawing::Plain);
}
BENCHMARK(BM_RenderPlainEllipses)->Unit(benchmark::kMillisecond);

void BM_RenderSprites(benchmark::State& state)
{
    renderChart(state, PopulationChart::Drawing::Direct);
}
BENCHMARK(BM_RenderSprites)->Unit(benchmark::kMillisecond);

// The paint event as the window system asks for it: the picture and its copy
// to the backing store.
void BM_WidgetRepaint(benchmark::State& state)
{
    LongestRunChart subject;
    subject.chart.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        subject.chart.repaint();
}
BENCHMARK(BM_WidgetRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
