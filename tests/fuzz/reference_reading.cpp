// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_reading.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace reference {
namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (isDecimalDigit(c))
        return c - '0';
    // Setting bit 0x20 turns a capital into its small letter: 'F' (0x46) becomes 'f' (0x66),
    // giving 5 + 10 = 15. It holds only for characters that passed isHexDigit.
    return (c | 0x20) - 'a' + 10;
}

template <typename IsDigit>
bool allDigits(std::string_view digits, IsDigit isDigit)
{
    // A sign or prefix with nothing after it arrives here as an empty view and is thereby
    // unreadable.
    if (digits.empty())
        return false;
    for (const char c : digits)
        if (!isDigit(c))
            return false;
    return true;
}

// A text of zeros alone becomes empty, which the callers' loops turn into 0. They must therefore
// run allDigits first, while "0" and no digits at all can still be told apart.
std::string_view withoutLeadingZeros(std::string_view digits)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// Hex digits after their prefix: at most eight significant ones make a 32-bit
// pattern.
std::optional<std::int32_t> hexPattern(std::string_view digits)
{
    if (!allDigits(digits, isHexDigit))
        return std::nullopt;
    const std::string_view significant = withoutLeadingZeros(digits);
    if (significant.size() > 8)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (const char c : significant)
        bits = (bits << 4) | static_cast<std::uint32_t>(hexValue(c));
    // The pattern is reread as two's complement, so FFFFFFFF gives -1 and 80000000 gives
    // INT32_MIN.
    return static_cast<std::int32_t>(bits);
}

// Decimal digits with their sign: at most ten significant ones can lie in
// range, and the range is then checked on a 64-bit value.
std::optional<std::int32_t> signedDecimal(bool negative, std::string_view digits)
{
    if (!allDigits(digits, isDecimalDigit))
        return std::nullopt;
    const std::string_view significant = withoutLeadingZeros(digits);
    // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits.
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : significant)
        magnitude = magnitude * 10 + (c - '0');
    // The sign goes in before the range check because the range is lopsided: 2147483648 is
    // readable with a minus and unreadable without.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

// Blanks are skipped at the front only; one at the end or after a sign fails the digit check. A
// sign leads straight to the decimal reading, so "-$10" is unreadable.
std::optional<std::int32_t> readWholeNumber(std::string_view text)
{
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ')
        ++blanks;
    const std::string_view rest = text.substr(blanks);
    if (rest.empty())
        return std::nullopt;
    switch (rest.front()) {
    case '+':
        return signedDecimal(false, rest.substr(1));
    case '-':
        return signedDecimal(true, rest.substr(1));
    case '$':
    case 'x':
    case 'X':
        return hexPattern(rest.substr(1));
    default:
        break;
    }
    // A leading zero is also an ordinary decimal digit, so both characters are needed to choose
    // hex: "0x10" is 16, while "010" falls through and is 10.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return hexPattern(rest.substr(2));
    return signedDecimal(false, rest);
}

double percentage(std::int32_t k)
{
    // Widened first, since the magnitude of INT32_MIN does not fit in 32 bits.
    const std::int64_t wide = k;
    const std::int64_t magnitude = wide < 0 ? -wide : wide;
    char decimal[32];
    // The sign is written apart because the whole part can be 0: -5 gives "-0.05", where -5 / 100
    // alone would lose the minus.
    std::snprintf(decimal, sizeof decimal, "%s%lld.%02lld", wide < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return std::strtod(decimal, nullptr);
}

} // namespace reference
