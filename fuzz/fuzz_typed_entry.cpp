// Typed levels and colour values: always in range, and equal to a direct reading of the rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ReadNumber.h"
#include "TypedEntry.h"

namespace {

long double Clamp(long double v, long double lo, long double hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// The hexadecimal field: pad to six, then read the pairs blue, green, red as one number that
// stops at the first character (blanks and tabs aside) that is not a hex digit.
ColorValue ReferenceHex(const std::u16string& text) {
    const std::u16string padded = (u"000000" + text).substr(text.size());
    long double value = 0;
    for (std::size_t first : {4u, 2u, 0u}) {
        for (std::size_t k = first; k < first + 2; ++k) {
            const char16_t c = padded[k];
            if (c == u' ' || c == u'\t') continue;
            int d = -1;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
            if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
            if (d < 0) return static_cast<ColorValue>(value);
            value = value * 16 + d;
        }
    }
    return static_cast<ColorValue>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double number = ReadNumber(text);

    const Level level = ReadLevel(text);
    if (level < 0 || level > 255) std::abort();
    if (!std::isnan(number) && level != Clamp(std::nearbyint(number), 0, 255)) std::abort();

    const ColorValue decimal = ReadDecimalColor(text);
    if (decimal < 0 || decimal > 0xFFFFFF) std::abort();
    if (!std::isnan(number) && decimal != Clamp(std::nearbyint(number), 0, 0xFFFFFF)) std::abort();

    // The hexadecimal field holds at most six characters; read the bytes as characters.
    std::u16string hex;
    for (std::size_t i = 0; i < size && i < 6; ++i) hex.push_back(data[i]);
    const ColorValue fromHex = ReadPaddedHex(PadHex(hex));
    if (fromHex < 0 || fromHex > 0xFFFFFF || fromHex != ReferenceHex(hex)) std::abort();
    return 0;
}
