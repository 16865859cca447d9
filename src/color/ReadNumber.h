// Пигмик — reading the number a typed text begins with.
#pragma once

#include <cstdint>
#include <string_view>

// The number that a text (UTF-8) begins with. Blanks and tabs anywhere are ignored. "&H" or "&h"
// starts an unsigned hexadecimal number that runs to the first non-hex character; otherwise an
// optional sign, digits, one decimal point, more digits and an exponent (E, sign, digits) are
// read up to the first character that does not fit. No number in front gives 0. A number too
// large for a double gives an infinity of its sign; the conversions below clamp it.
double ReadNumber(std::string_view text);

// Nearest integer, halves to the even neighbour; out-of-range values clamp, NaN gives 0.
std::int32_t ToInt32(double value);
std::int16_t ToInt16(double value);
