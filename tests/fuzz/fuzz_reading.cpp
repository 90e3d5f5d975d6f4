// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the program's reading of spin edit texts against the
// reference reading, on arbitrary bytes. The whole input is read as one text;
// split at line feeds it is also the nine texts of ReadParameterSet, in the
// order of ParameterSet's fields (the ninth takes the rest). A disagreement
// prints the input and aborts.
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

// Printable ASCII passes through; other bytes, and the backslash and quote too, become \xNN, so
// the text can stand between quotes without ambiguity. A line feed comes out as \x0a, and a null
// byte as \x00, which would otherwise cut the %s in disagree short.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            // Backslash, x, two digits and the terminating null; c is unsigned, so two digits are
            // enough.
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

// abort() is what makes libFuzzer treat the input as a crash and keep it. The size counts the raw
// bytes, not the escaped ones.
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
    // A negative fallback, so that a reading that returns 0 for an unreadable text is caught. The
    // text "-7" gives the same number on both paths, but the comparison above has already settled
    // whether it reads.
    constexpr std::int32_t minValue = -7;
    if (ReadWholeNumber({std::string(input), minValue}) != expected.value_or(minValue))
        disagree(input, "ReadWholeNumber does not fall back to the minimum");
}

// The views point into the input's buffer and must not outlive it. For "5\n6" the first two texts
// are "5" and "6" and the other seven stay empty.
std::array<std::string_view, 9> splitIntoNine(std::string_view input)
{
    std::array<std::string_view, 9> texts{};
    // Stops one short of the end: eight texts are cut at line feeds, and the ninth is set after
    // the loop.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) {
            texts[i] = input;
            return texts;
        }
        texts[i] = input.substr(0, end);
        input.remove_prefix(end + 1);
    }
    // Further line feeds stay inside this text.
    texts.back() = input;
    return texts;
}

void checkParameterSet(std::string_view input)
{
    const auto lines = splitIntoNine(input);
    const auto line = [&](std::size_t i, std::int32_t minValue) {
        return WholeNumberText{std::string(lines[i]), minValue};
    };
    // Each with the minimum of its spin edit.
    const ParameterTexts texts{.N1Start = line(0, 10), .N2Start = line(1, 10), .y1 = line(2, 1),
                               .y2 = line(3, 1), .e1 = line(4, 1), .e2 = line(5, 1), .m1 = line(6, 0),
                               .m2 = line(7, 0), .Duration = line(8, 0)};
    const ParameterSet params = ReadParameterSet(texts);
    // The expected number comes from the same text and minimum that the program was given, so the
    // minimums chosen above cannot cause a disagreement by themselves.
    const auto k = [](const WholeNumberText& text) {
        return reference::readWholeNumber(text.text).value_or(text.minValue);
    };
    // The comparison covers sizeof actual bytes, so both arguments must have the same type: whole
    // numbers for the counts and the duration, doubles for the coefficients.
    const auto field = [&](const char* name, auto actual, auto expected) {
        // Bitwise, so that -0.0 and 0.0 differ.
        if (std::memcmp(&actual, &expected, sizeof actual) != 0)
            disagree(input, std::string("field ") + name + ": reference " + std::to_string(expected)
                                + ", program " + std::to_string(actual));
    };
    field("N1Start", params.N1Start, k(texts.N1Start));
    field("N2Start", params.N2Start, k(texts.N2Start));
    field("y1", params.y1, reference::percentage(k(texts.y1)));
    field("y2", params.y2, reference::percentage(k(texts.y2)));
    field("e1", params.e1, reference::percentage(k(texts.e1)));
    field("e2", params.e2, reference::percentage(k(texts.e2)));
    field("m1", params.m1, reference::percentage(k(texts.m1)));
    field("m2", params.m2, reference::percentage(k(texts.m2)));
    field("Duration", params.Duration, k(texts.Duration));
}

} // namespace

// C linkage, because the libFuzzer runtime calls the target by this unmangled name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkWholeText(input);
    checkParameterSet(input);
    return 0;
}
