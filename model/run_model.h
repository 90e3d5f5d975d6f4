// SPDX-License-Identifier: GPL-3.0-or-later
// One experiment of the two-species competition model:
//
//   dN1/dt = e1*N1 - y1*N1*N2 - m1*N1^2     (carps)
//   dN2/dt = e2*N2 - y2*N1*N2 - m2*N2^2     (crucian carps)
//
// advanced by explicit Euler steps of 0.1. A state below -1000 becomes 0; a
// state below 0 becomes its absolute value. Each step appends one noisy
// observation per species, (1.05*N - q) with q drawn uniformly below
// round(0.1*N), to series1 and series2; the noise never enters the state.
// Every formula is evaluated in 80-bit extended precision exactly as
// bracketed and rounded to double once, when stored.
#pragma once

#include "model/parameter_set.h"
#include "model/point_series.h"

#include <cstdint>
#include <random>
#include <stdexcept>

// The noise of the observations. A run calls reseed() once, then draw() twice
// per step, the carps first.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // Uniform q with 0 <= q < bound; 0 for a bound of 1 or less.
    virtual std::int64_t draw(std::int64_t bound) = 0;
};

// The program's own source: a 64-bit Mersenne twister reseeded from the time
// of day, to the millisecond.
class ClockSeededRandom final : public RandomSource {
public:
    void reseed() override;
    std::int64_t draw(std::int64_t bound) override;

private:
    std::mt19937_64 m_engine;
};

// A population grew so large that its noise width no longer fits a signed
// 64-bit whole number. The points appended before it stay in both series.
class InvalidOperationError : public std::runtime_error {
public:
    InvalidOperationError() : std::runtime_error("Invalid floating point operation") {}
};

// Takes the points of each plotted step, x = t.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void observe(double t, double plot1, double plot2) = 0;
};

// The steps of a run from its inputs, without reseeding and without series:
// Duration + 1 steps, nothing for a negative Duration.
void Simulate(const ParameterSet& params, RandomSource& random, StepObserver& observer);

// Reseeds the source, clears both series and fills them from Simulate.
void RunModel(const ParameterSet& params, PointSeries& series1, PointSeries& series2,
              RandomSource& random);
// The same with the program's own source.
void RunModel(const ParameterSet& params, PointSeries& series1, PointSeries& series2);
