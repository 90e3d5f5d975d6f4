// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_model.h"

#include <chrono>
#include <cstdint>
#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the model computes in the 80-bit extended format");

namespace {

using Extended = long double;

constexpr Extended StepLength = 0.1L;  // also the share of N that sets the noise width
constexpr Extended OffsetShare = 0.05L;
constexpr double Floor = -1000.0;

// The x87 unit rounds every result to the precision its control word asks
// for, whatever the type: Linux starts a thread at 64 bits, Windows x64 at 53.
// A run asks for 64 bits itself and gives the caller's word back.
class ExtendedPrecision {
public:
    ExtendedPrecision()
    {
        __asm__ volatile("fnstcw %0" : "=m"(m_saved));
        const std::uint16_t extended = m_saved | PrecisionControl;
        __asm__ volatile("fldcw %0" : : "m"(extended));
    }
    ~ExtendedPrecision() { __asm__ volatile("fldcw %0" : : "m"(m_saved)); }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    static constexpr std::uint16_t PrecisionControl = 0x300; // both bits set: 64 bits
    std::uint16_t m_saved = 0;
};

// round() of the run-time library: nearest, ties to even (the default rounding
// mode), into 64 bits. The bounds are the values whose rounding leaves the range.
std::int64_t roundToWhole(Extended value)
{
    constexpr Extended below = -0x1p63L - 1;   // the largest value rounding below -2^63
    constexpr Extended above = 0x1p63L - 0.5L; // rounds to 2^63 (a tie, to even)
    if (!(value > below && value < above))
        throw InvalidOperationError();
    return std::llrint(value);
}

// 0.1 x ((e x own - (y x N1) x N2) - (m x own) x own), as bracketed.
double increment(double own, double e, double y, double m, double N1, double N2)
{
    const Extended growth = Extended(e) * own;
    const Extended competition = (Extended(y) * N1) * N2;
    const Extended crowding = (Extended(m) * own) * own;
    return static_cast<double>(((growth - competition) - crowding) * StepLength);
}

double advance(double state, double delta)
{
    double next = static_cast<double>(Extended(state) + delta);
    if (next < Floor)
        next = 0;
    if (next < 0)
        next = -next;
    return next;
}

double observe(double state, RandomSource& random)
{
    const std::int64_t width = roundToWhole(StepLength * state);
    const std::int64_t q = random.draw(width);
    return static_cast<double>((OffsetShare * state + state) - Extended(q));
}

} // namespace

void ClockSeededRandom::reseed()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto timeOfDay = sinceEpoch % duration_cast<milliseconds>(days(1));
    m_engine.seed(static_cast<std::uint64_t>(timeOfDay.count()));
}

std::int64_t ClockSeededRandom::draw(std::int64_t bound)
{
    if (bound <= 1)
        return 0;
    // Lemire's multiply-and-reject: unbiased, and without the two divisions of
    // std::uniform_int_distribution on every call.
    __extension__ using Wide = unsigned __int128;
    const auto range = static_cast<std::uint64_t>(bound);
    Wide product = Wide(m_engine()) * range;
    if (static_cast<std::uint64_t>(product) < range) {
        const std::uint64_t threshold = -range % range;
        while (static_cast<std::uint64_t>(product) < threshold)
            product = Wide(m_engine()) * range;
    }
    return static_cast<std::int64_t>(product >> 64);
}

void Simulate(const ParameterSet& params, RandomSource& random, StepObserver& observer)
{
    double N1 = params.N1Start;
    double N2 = params.N2Start;
    double plot1 = N1;
    double plot2 = N2;
    if (params.Duration < 0)
        return;
    const ExtendedPrecision precision;

    // Duration + 1 steps; the observations of the last one are drawn but not plotted.
    const std::int64_t steps = std::int64_t(params.Duration) + 1;
    for (std::int64_t t = 0; t < steps; ++t) {
        observer.observe(double(t), plot1, plot2);

        const double dN1 = increment(N1, params.e1, params.y1, params.m1, N1, N2);
        const double dN2 = increment(N2, params.e2, params.y2, params.m2, N1, N2);
        N1 = advance(N1, dN1);
        N2 = advance(N2, dN2);

        plot1 = observe(N1, random);
        plot2 = observe(N2, random);
    }
}

void RunModel(const ParameterSet& params, PointSeries& series1, PointSeries& series2,
              RandomSource& random)
{
    class Appender final : public StepObserver {
    public:
        Appender(PointSeries& carps, PointSeries& crucians) : m_carps(carps), m_crucians(crucians) {}
        void observe(double t, double plot1, double plot2) override
        {
            m_carps.add(t, plot1, {}, PointSeries::NoColour);
            m_crucians.add(t, plot2, {}, PointSeries::NoColour);
        }

    private:
        PointSeries& m_carps;
        PointSeries& m_crucians;
    } appender(series1, series2);

    random.reseed();
    series1.clear();
    series2.clear();
    Simulate(params, random, appender);
}

void RunModel(const ParameterSet& params, PointSeries& series1, PointSeries& series2)
{
    // The run reseeds it first, so it need not outlive the run.
    ClockSeededRandom programSource;
    RunModel(params, series1, series2, programSource);
}
