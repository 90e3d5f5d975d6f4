#include "model/run_model.h"

#include <benchmark/benchmark.h>

static void BM_RunModel(benchmark::State& state)
{
    ParameterSet params;
    params.Duration = 10000;
    PointSeries s1, s2;
    for (auto _ : state)
        RunModel(params, s1, s2);
}
BENCHMARK(BM_RunModel);

BENCHMARK_MAIN();
