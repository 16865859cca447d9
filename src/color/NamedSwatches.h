// Пигмик — the named colours of the swatch grid and of the name list.
//
// The grid table is the one place where their colours are written; each list entry takes its
// value from the grid cell that carries its name.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "ColorValue.h"

namespace SwatchGrid {

inline constexpr int kColumns = 20;
inline constexpr int kRows = 7;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kCellWidth = 12;
inline constexpr int kWidth = kColumns * kCellWidth;  // 240
inline constexpr int kHeight = 82;
// The top pixel row of each grid row; the last entry is the image's height. The rows are
// 11, 13, 11, 12, 11, 13 and 11 pixels high.
inline constexpr std::array<int, kRows + 1> kRowTops{0, 11, 24, 35, 47, 58, 71, kHeight};

// One cell. Cells are numbered down each column, columns from left to right, from 0: cell i
// is the one under Label(i + 1).
struct Cell {
    ColorValue value;
    std::string_view name{};   // as the list writes it; empty for the two spare white cells
    std::string_view alias{};  // the second list name of the same colour, or empty
};

std::span<const Cell> Cells();

struct Rect {
    int left, top, width, height;
};
Rect CellRect(int cell);

// The cell that covers image pixel (x, y), or -1 outside the 240 x 82 image.
int CellAt(int x, int y);

}  // namespace SwatchGrid

namespace NameList {

inline constexpr int kEntries = 140;

struct Entry {
    std::string_view name;
    ColorValue value;  // the item data of the entry
};

// In list order (alphabetical, fixed).
std::span<const Entry> Entries();

}  // namespace NameList
