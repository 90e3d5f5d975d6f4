// SPDX-License-Identifier: GPL-3.0-or-later
// A widget's text as the model's reading rule takes it, in UTF-8.
#pragma once

#include "model/whole_number.h"

#include <cstdint>

class QString;

WholeNumberText inputText(const QString& text, std::int32_t minValue);
