// Пигмик — reading what the user typed into a level field or a value field. Typed numbers are
// never refused: they are clamped into their range.
#pragma once

#include <string>
#include <string_view>

#include "ColorValue.h"

// A typed level (UTF-8): the number the text begins with, rounded halves to even, clamped into
// 0..255. No number gives 0.
Level ReadLevel(std::string_view text);

// A typed decimal colour value (UTF-8), rounded halves to even, clamped into 0..0xFFFFFF.
ColorValue ReadDecimalColor(std::string_view text);

// A hexadecimal entry filled on the left with zeros: the last six characters of "000000"
// followed by the text.
std::u16string PadHex(std::u16string_view text);

// Six characters RRGGBB (a padded entry) as the colour 0x00BBGGRR. The pairs are read blue,
// green, red as one "&h" number, so the reading ends at the first character in that order that
// is not a hexadecimal digit: "12345Z" gives 5. Clamped into 0..0xFFFFFF.
ColorValue ReadPaddedHex(std::u16string_view padded);
