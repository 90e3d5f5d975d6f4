// SPDX-License-Identifier: GPL-3.0-or-later
// The nine inputs of one run and the rule that reads them from the spin edits'
// texts. The panel hands each text with its minimum to ReadParameterSet; the
// resulting record goes unchanged to RunModel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The whole number a spin edit's text (UTF-8) stands for: leading blanks, then
// either an optionally signed decimal number or an unsigned hexadecimal one led
// by $, x, X, 0x or 0X (a 32-bit pattern), and nothing after it. Anything else,
// or a value outside 32 bits, reads as nothing. No clamping to a range.
std::optional<std::int32_t> TryReadWholeNumber(std::string_view text);
// The same, with minValue for a text that reads as nothing.
std::int32_t ReadWholeNumber(std::string_view text, std::int32_t minValue);

struct SpinEditReading {
    std::string_view text;
    std::int32_t minValue;
};

// Readings in field order: N1Start, N2Start, y1, y2, e1, e2, m1, m2, Duration.
// The six coefficients are whole percentages: the field is the double nearest k / 100.
ParameterSet ReadParameterSet(const std::array<SpinEditReading, 9>& readings);
