// SPDX-License-Identifier: GPL-3.0-or-later
// The reading rule: the whole number an input's text stands for. The panel's
// boxes read their value by it, and ReadParameterSet reads the nine inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The whole number a text (UTF-8) stands for: leading blanks, then either an
// optionally signed decimal number or an unsigned hexadecimal one led by $, x,
// X, 0x or 0X (a 32-bit pattern), and nothing after it. Anything else, or a
// value outside 32 bits, reads as nothing. No clamping to a range.
std::optional<std::int32_t> TryReadWholeNumber(std::string_view text);

// An input as the rule takes it: its text, and the number that a text reading
// as nothing gives.
struct WholeNumberText {
    std::string text; // UTF-8
    std::int32_t minValue = 0;
};

std::int32_t ReadWholeNumber(const WholeNumberText& input);
