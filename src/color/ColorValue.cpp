/*
 * Splits a 0x00BBGGRR value into its levels, builds a value from levels, writes a level as two hex
 * digits and clamps wide numbers into the colour range.
 */
#include "ColorValue.h"

#include <algorithm>

namespace {
constexpr std::uint32_t Masked(ColorValue value) {
    // The cast to unsigned comes first, so -1 masks to 0xFFFFFF and each level reads 255.
    return static_cast<std::uint32_t>(value) & 0xFFFFFFu;
}
}  // namespace

Level GetRed(ColorValue value) {
    return static_cast<Level>(Masked(value) & 0xFFu);
}

Level GetGreen(ColorValue value) {
    return static_cast<Level>((Masked(value) & 0xFF00u) >> 8);
}

Level GetBlue(ColorValue value) {
    return static_cast<Level>((Masked(value) & 0xFF0000u) >> 16);
}

ColorValue ComposeColor(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

std::string HexPart(int level) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const unsigned byte = static_cast<unsigned>(level) & 0xFFu;
    return {kDigits[byte >> 4], kDigits[byte & 0xFu]};
}

ColorValue ClampColor(std::int64_t value) {
    // The clamp is done in 64 bits before narrowing, so a huge value lands on 0 or 0xFFFFFF.
    return static_cast<ColorValue>(std::clamp<std::int64_t>(value, 0, kMaxColor));
}
