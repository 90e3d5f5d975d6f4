// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the program's reading of spin edit texts against the
// reference reading, on arbitrary bytes. The whole input is read as one text;
// split at line feeds it is also the nine texts of ReadParameterSet (the
// ninth takes the rest). A disagreement prints the input and aborts.
#include "model/parameter_set.h"
#include "reference_reading.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// MinValue of SE1 … Se9 in field order.
constexpr std::array<std::int32_t, 9> minValues{10, 10, 1, 1, 1, 1, 0, 0, 0};

std::string escaped(std::string_view text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

std::string shown(std::optional<std::int32_t> value)
{
    return value ? std::to_string(*value) : std::string("unreadable");
}

[[noreturn]] void disagree(std::string_view input, const std::string& what)
{
    std::fprintf(stderr, "\nreadings disagree on input \"%s\" (%zu bytes): %s\n", escaped(input).c_str(),
                 input.size(), what.c_str());
    std::abort();
}

void checkWholeText(std::string_view input)
{
    const auto expected = reference::readWholeNumber(input);
    const auto actual = TryReadWholeNumber(input);
    if (expected != actual)
        disagree(input, "reference " + shown(expected) + ", program " + shown(actual));
    constexpr std::int32_t minValue = -7;
    if (ReadWholeNumber(input, minValue) != expected.value_or(minValue))
        disagree(input, "ReadWholeNumber does not fall back to the minimum");
}

std::array<std::string_view, 9> splitIntoNine(std::string_view input)
{
    std::array<std::string_view, 9> texts{};
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) {
            texts[i] = input;
            return texts;
        }
        texts[i] = input.substr(0, end);
        input.remove_prefix(end + 1);
    }
    texts.back() = input;
    return texts;
}

void checkParameterSet(std::string_view input)
{
    const auto texts = splitIntoNine(input);
    std::array<SpinEditReading, 9> readings;
    std::array<std::int32_t, 9> k;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        readings[i] = {texts[i], minValues[i]};
        k[i] = reference::readWholeNumber(texts[i]).value_or(minValues[i]);
    }
    const ParameterSet params = ReadParameterSet(readings);
    const auto field = [&](const char* name, auto actual, auto expected) {
        // Bitwise, so that -0.0 and 0.0 differ.
        if (std::memcmp(&actual, &expected, sizeof actual) != 0)
            disagree(input, std::string("field ") + name + ": reference " + std::to_string(expected)
                                + ", program " + std::to_string(actual));
    };
    field("N1Start", params.N1Start, k[0]);
    field("N2Start", params.N2Start, k[1]);
    field("y1", params.y1, reference::percentage(k[2]));
    field("y2", params.y2, reference::percentage(k[3]));
    field("e1", params.e1, reference::percentage(k[4]));
    field("e2", params.e2, reference::percentage(k[5]));
    field("m1", params.m1, reference::percentage(k[6]));
    field("m2", params.m2, reference::percentage(k[7]));
    field("Duration", params.Duration, k[8]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkWholeText(input);
    checkParameterSet(input);
    return 0;
}
