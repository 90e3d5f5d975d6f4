// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameter_set.h"

namespace {

// k / 100 in double division is the double nearest to it.
double percentage(const WholeNumberText& input)
{
    return ReadWholeNumber(input) / 100.0;
}

} // namespace

ParameterSet ReadParameterSet(const ParameterTexts& texts)
{
    return {
        .N1Start = ReadWholeNumber(texts.N1Start),
        .N2Start = ReadWholeNumber(texts.N2Start),
        .y1 = percentage(texts.y1),
        .y2 = percentage(texts.y2),
        .e1 = percentage(texts.e1),
        .e2 = percentage(texts.e2),
        .m1 = percentage(texts.m1),
        .m2 = percentage(texts.m2),
        .Duration = ReadWholeNumber(texts.Duration),
    };
}
