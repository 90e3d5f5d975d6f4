// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/whole_number.h"

#include <algorithm>
#include <cstddef>

namespace {

// Turns a text into a signed 32-bit number. Leading blanks are dropped, then the hexadecimal
// reader is tried and, where it gives nothing, the decimal one; both pass their digits to one
// bounded loop. Failure travels as an empty optional until ReadWholeNumber replaces it with the
// input's minValue.
std::optional<int> digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// One or more digits and nothing after them; nullopt past the limit.
std::optional<std::uint64_t> readDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        // Checked after each digit: both callers' limits fit 32 bits, so the next multiplication
        // cannot overflow 64.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> readHex(std::string_view text)
{
    std::size_t prefix = 0;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        prefix = 1;
    else if (text.starts_with("0x") || text.starts_with("0X"))
        prefix = 2;
    else
        return std::nullopt;
    const auto bits = readDigits(text.substr(prefix), 16, 0xFFFFFFFFu);
    if (!bits)
        return std::nullopt;
    // The pattern is taken as two's complement: $FFFFFFFF gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
}

std::optional<std::int32_t> readDecimal(std::string_view text)
{
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::uint64_t largestMagnitude = 2147483648u; // of -2^31
    const auto magnitude = readDigits(text, 10, largestMagnitude);
    if (!magnitude)
        return std::nullopt;
    const auto value = negative ? -static_cast<std::int64_t>(*magnitude)
                                : static_cast<std::int64_t>(*magnitude);
    // The limit admits 2147483648 for the minus sign's sake; without the sign it is refused here.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> TryReadWholeNumber(std::string_view text)
{
    // For an empty or all-blank text the search gives npos; the minimum cuts that to the size,
    // leaving an empty text that both readers refuse.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // A malformed 0xZZ goes on to the decimal reader, which stops at the x and gives nothing too.
    if (const auto hex = readHex(text))
        return hex;
    return readDecimal(text);
}

std::int32_t ReadWholeNumber(const WholeNumberText& input)
{
    return TryReadWholeNumber(input.text).value_or(input.minValue);
}
