// SPDX-License-Identifier: GPL-3.0-or-later
// The nine inputs of one run and how they are read from the panel's texts. The
// panel hands each field's text with its minimum to ReadParameterSet; the
// resulting record goes unchanged to RunModel.
#pragma once

#include "model/whole_number.h"

#include <cstdint>

struct ParameterSet {
    std::int32_t N1Start = 100;  // carps at the start
    std::int32_t N2Start = 100;  // crucian carps at the start
    double y1 = 0.02;            // competition, carps
    double y2 = 0.02;            // competition, crucian carps
    double e1 = 0.6;             // reproduction, carps
    double e2 = 0.8;             // reproduction, crucian carps
    double m1 = 0.01;            // resource, carps
    double m2 = 0.01;            // resource, crucian carps
    std::int32_t Duration = 100; // steps of the experiment
};

// One input per field of ParameterSet, by the same names: filled by name, the
// inputs cannot change fields when their order elsewhere (on screen, in the
// tab chain) changes.
struct ParameterTexts {
    WholeNumberText N1Start;
    WholeNumberText N2Start;
    WholeNumberText y1;
    WholeNumberText y2;
    WholeNumberText e1;
    WholeNumberText e2;
    WholeNumberText m1;
    WholeNumberText m2;
    WholeNumberText Duration;
};

// Each input read once by the reading rule. The six coefficients are whole
// percentages: the field is the double nearest k / 100.
ParameterSet ReadParameterSet(const ParameterTexts& texts);
