/*
 * Maps the command-line form words to a ColorForm and writes a colour in a form: hex and decimal
 * text is computed from the value, and the two names come from the colour catalogue.
 */
#include "ColorForms.h"

#include "ColorCatalogue.h"

std::optional<ColorForm> ColorFormNamed(std::string_view word) {
    if (word == "hex") return ColorForm::Hex;
    if (word == "decimal") return ColorForm::Decimal;
    if (word == "web") return ColorForm::Web;
    if (word == "ru") return ColorForm::Russian;
    return std::nullopt;
}

std::string ColorText(ColorValue color, ColorForm form) {
    switch (form) {
        case ColorForm::Hex:
            // Red comes first: value 0x507FFF gives "FF7F50".
            return HexPart(GetRed(color)) + HexPart(GetGreen(color)) + HexPart(GetBlue(color));
        case ColorForm::Decimal:
            return std::to_string(color);
        case ColorForm::Web:
        case ColorForm::Russian:
            break;
    }
    const CatalogueRow* row = ColorCatalogue::Find(color);
    // Empty text results when no catalogue row holds the exact value, or when the row's name in
    // that form is empty.
    if (!row) return {};
    return form == ColorForm::Web ? row->webName : row->rusName;
}
