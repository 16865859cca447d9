// Пигмик — colour values and their parts.
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR: red in the low byte, blue in the third, top byte zero.
using ColorValue = std::int32_t;
// One component of a colour, 0..255.
using Level = std::int16_t;

inline constexpr ColorValue kMaxColor = 0xFFFFFF;

// The components of a colour. A value outside 0..0xFFFFFF is first masked to its low 24 bits,
// so every result lies in 0..255 whatever the input.
Level GetRed(ColorValue value);
Level GetGreen(ColorValue value);
Level GetBlue(ColorValue value);

// red + 256 * green + 65536 * blue.
ColorValue ComposeColor(int red, int green, int blue);

// Two upper-case hexadecimal digits, "0" in front below 16: 10 -> "0A", 255 -> "FF".
std::string HexPart(int level);

// Clamps into 0..0xFFFFFF.
ColorValue ClampColor(std::int64_t value);
