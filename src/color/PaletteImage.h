// Пигмик — the palette picture: hues from left to right, white at the top, black at the bottom.
//
// The picture is drawn from a table of samples at every twelfth column and ten rows by linear
// interpolation between them, so it is exact at every sample point.
#pragma once

#include <array>
#include <span>

#include "ColorValue.h"

namespace PaletteImage {

inline constexpr int kWidth = 240;
inline constexpr int kHeight = 82;
// Rows above the first sample row are white, rows below the last one black.
inline constexpr std::array<int, 21> kSampleColumns{
    0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 144, 156, 168, 180, 192, 204, 216, 228, 239};
inline constexpr std::array<int, 10> kSampleRows{2, 10, 20, 30, 38, 45, 55, 65, 75, 78};

// The sample at kSampleColumns[column], kSampleRows[row].
ColorValue Sample(int column, int row);

// The whole picture, row by row from the top, kWidth values a row.
std::span<const ColorValue> Pixels();

}  // namespace PaletteImage
