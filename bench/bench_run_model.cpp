// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run at the longest duration, against the same steps with nowhere to
// put the points: the difference is the cost of the series.
#include "model/run_model.h"

#include <benchmark/benchmark.h>

namespace {

ParameterSet longestRun()
{
    ParameterSet params;
    params.Duration = 10000;
    return params;
}

void BM_RunModel(benchmark::State& state)
{
    PointSeries carps, crucians;
    for (auto _ : state) {
        RunModel(longestRun(), carps, crucians);
        benchmark::DoNotOptimize(carps.y(carps.count() - 1));
    }
}
BENCHMARK(BM_RunModel)->Unit(benchmark::kMicrosecond);

void BM_StepsWithoutSeries(benchmark::State& state)
{
    class Sink final : public StepObserver {
    public:
        void observe(double t, double plot1, double plot2) override
        {
            benchmark::DoNotOptimize(t);
            benchmark::DoNotOptimize(plot1);
            benchmark::DoNotOptimize(plot2);
        }
    } sink;
    ClockSeededRandom random;
    for (auto _ : state) {
        random.reseed();
        Simulate(longestRun(), random, sink);
    }
}
BENCHMARK(BM_StepsWithoutSeries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
