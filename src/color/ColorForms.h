// Пигмик — a colour as one of the four texts the main window's value fields show, for
// "pigmik --pick".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ColorValue.h"

enum class ColorForm {
    Hex,      // RRGGBB, upper case: "FF7F50"
    Decimal,  // blue in the high byte: "5275647"
    Web,      // the English web name: "coral"; empty for a colour that has none
    Russian,  // the Russian name: "коралл"; empty for a colour that has none
};

// The form a word names: "hex", "decimal", "web" or "ru"; nothing for any other word.
std::optional<ColorForm> ColorFormNamed(std::string_view word);

// The colour's text in that form, UTF-8.
std::string ColorText(ColorValue color, ColorForm form);
