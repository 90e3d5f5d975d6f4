// SPDX-License-Identifier: GPL-3.0-or-later
// A second reading of a spin edit's text, written apart from the program's
// own so that the fuzz target can hold one against the other. It works by
// a different route: it strips the leading zeros and judges a number by its
// count of significant digits before it adds anything up.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace reference {

std::optional<std::int32_t> readWholeNumber(std::string_view text);

// The double nearest k / 100, found by the C library's decimal conversion.
double percentage(std::int32_t k);

} // namespace reference
