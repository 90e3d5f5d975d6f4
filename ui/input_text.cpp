// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_text.h"

#include <QString>

// Converts the text to a UTF-8 string and pairs it with the minimum, parsing nothing.
WholeNumberText inputText(const QString& text, std::int32_t minValue)
{
    return {text.toStdString(), minValue};
}
