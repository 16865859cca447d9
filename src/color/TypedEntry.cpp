#include "TypedEntry.h"

#include <algorithm>

#include "ReadNumber.h"

Level ReadLevel(std::string_view text) {
    return std::clamp<Level>(ToInt16(ReadNumber(text)), 0, 255);
}

ColorValue ReadDecimalColor(std::string_view text) {
    return ClampColor(ToInt32(ReadNumber(text)));
}

std::u16string PadHex(std::u16string_view text) {
    const std::u16string joined = u"000000" + std::u16string(text);
    return joined.substr(joined.size() - 6);
}

ColorValue ReadPaddedHex(std::u16string_view padded) {
    std::string number = "&h";
    for (const std::size_t first : {std::size_t{4}, std::size_t{2}, std::size_t{0}}) {
        for (std::size_t k = first; k < first + 2 && k < padded.size(); ++k) {
            // Only ASCII can be part of a number; anything else ends the reading like any other
            // character that is not a digit.
            const char16_t c = padded[k];
            number.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
    }
    return ClampColor(ToInt32(ReadNumber(number)));
}
