/*
 * Holds the swatch grid as one compile-time table of 140 cells and derives the 140-entry name list
 * from it, so each colour value is written once. Rgb turns the usual RRGGBB spelling into the
 * 0x00BBGGRR layout. BuildList runs in the compiler: it finds each list name among the cell names
 * and aliases and copies that cell's value. CellRect and CellAt convert between cell numbers and
 * pixels of the 240 x 82 grid image. Both count cells down a column before moving right, using
 * fixed 12-pixel columns and the uneven row tops from the header.
 */
#include "NamedSwatches.h"

#include <algorithm>

namespace {

using SwatchGrid::Cell;

// Written as RRGGBB, as the colours are usually quoted; stored as a ColorValue.
constexpr ColorValue Rgb(int rrggbb) {
    // Swaps the outer bytes: 0xFF7F50, written as colours are usually quoted, becomes 0x507FFF,
    // with red in the low byte.
    return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

// Ascending by value down the columns; the last two cells repeat white to fill the grid.
constexpr std::array<Cell, SwatchGrid::kCells> kGrid{{
    // column 0: Label1..Label7
    {Rgb(0x000000), "Black"},
    {Rgb(0x800000), "Maroon"},
    {Rgb(0x8B0000), "Darkred"},
    {Rgb(0xFF0000), "Red"},
    {Rgb(0xFF4500), "Orangered"},
    {Rgb(0x006400), "Darkgreen"},
    {Rgb(0x008000), "Green"},
    // column 1: Label8..Label14
    {Rgb(0x808000), "Olive"},
    {Rgb(0xFF8C00), "Darkorange"},
    {Rgb(0xFFA500), "Orange"},
    {Rgb(0xFFD700), "Gold"},
    {Rgb(0x7CFC00), "Lawngreen"},
    {Rgb(0x00FF00), "Lime"},
    {Rgb(0x7FFF00), "Chartreuse"},
    // column 2: Label15..Label21
    {Rgb(0xFFFF00), "Yellow"},
    {Rgb(0xB8860B), "Darkgoldenrod"},
    {Rgb(0x8B4513), "Saddlebrown"},
    {Rgb(0xD2691E), "Chocolate"},
    {Rgb(0xDAA520), "Goldenrod"},
    {Rgb(0xB22222), "Firebrick"},
    {Rgb(0x228B22), "Forestgreen"},
    // column 3: Label22..Label28
    {Rgb(0x688E23), "Olivedrab"},
    {Rgb(0xA52A2A), "Brown"},
    {Rgb(0xA0522D), "Sienna"},
    {Rgb(0x556B2F), "Darkolivegreen"},
    {Rgb(0xADFF2F), "Greenyellow"},
    {Rgb(0x32CD32), "Limegreen"},
    {Rgb(0x9ACD32), "Yellowgreen"},
    // column 4: Label29..Label35
    {Rgb(0xDC143C), "Crimson"},
    {Rgb(0xCD853F), "Peru"},
    {Rgb(0xFF6347), "Tomato"},
    {Rgb(0x2F4F4F), "Darkslategray"},
    {Rgb(0xFF7F50), "Coral"},
    {Rgb(0x2E8B57), "Seagreen"},
    {Rgb(0xCD5C5C), "Indianred"},
    // column 5: Label36..Label42
    {Rgb(0xF4A460), "Sandybrown"},
    {Rgb(0x696969), "Dimgray"},
    {Rgb(0xBDB76B), "Darkkhaki"},
    {Rgb(0x191970), "Midnightblue"},
    {Rgb(0x3CB371), "Mediumseagreen"},
    {Rgb(0xFA8072), "Salmon"},
    {Rgb(0xE9967A), "Darksalmon"},
    // column 6: Label43..Label49
    {Rgb(0xFFA07A), "Lightsalmon"},
    {Rgb(0x00FF7F), "Springgreen"},
    {Rgb(0x000080), "Navy"},
    {Rgb(0x800080), "Purple"},
    {Rgb(0x008080), "Teal"},
    {Rgb(0x808080), "Gray"},
    {Rgb(0xF08080), "Lightcoral"},
    // column 7: Label50..Label56
    {Rgb(0x4B0082), "Indigo"},
    {Rgb(0xC71585), "Mediumvioletred"},
    {Rgb(0xDEB887), "Burlywood"},
    {Rgb(0x00008B), "Darkblue"},
    {Rgb(0x8B008B), "Darkmagenta"},
    {Rgb(0x483D8B), "Darkslateblue"},
    {Rgb(0x008B8B), "Darkcyan"},
    // column 8: Label57..Label63
    {Rgb(0xD2B48C), "Tan"},
    {Rgb(0xF0E68C), "Khaki"},
    {Rgb(0xBC8F8F), "Rosybrown"},
    {Rgb(0x8FBC8F), "Darkseagreen"},
    {Rgb(0x708090), "Slategray"},
    {Rgb(0x90EE90), "Lightgreen"},
    {Rgb(0xFF1493), "Deeppink"},
    // column 9: Label64..Label70
    {Rgb(0xD87093), "Palevioletred"},
    {Rgb(0x98FB98), "Palegreen"},
    {Rgb(0x778899), "Lightslategray"},
    {Rgb(0x00FA9A), "Mediumspringgreen"},
    {Rgb(0x5F9EA0), "Cadetblue"},
    {Rgb(0xA9A9A9), "Darkgray"},
    {Rgb(0x20B2AA), "Lightseagreen"},
    // column 10: Label71..Label77
    {Rgb(0x66CDAA), "Mediumauqamarine"},
    {Rgb(0xEEE8AA), "Palegoldenrod"},
    {Rgb(0xFFDEAD), "Navajowhite"},
    {Rgb(0xF5DEB3), "Wheat"},
    {Rgb(0xFF69B4), "Hotpink"},
    {Rgb(0x4682B4), "Steelblue"},
    {Rgb(0xFFE4B5), "Moccasin"},
    // column 11: Label78..Label84
    {Rgb(0xFFDAB9), "Peachpuff"},
    {Rgb(0xC0C0C0), "Silver"},
    {Rgb(0xFFB6C1), "Lightpink"},
    {Rgb(0xFFE4C4), "Bisque"},
    {Rgb(0xFFC0CB), "Pink"},
    {Rgb(0x9932CC), "Darkorchid"},
    {Rgb(0x48D1CC), "Mediumturquoise"},
    // column 12: Label85..Label91
    {Rgb(0x0000CD), "Mediumblue"},
    {Rgb(0x6A5ACD), "Slateblue"},
    {Rgb(0xFFEBCD), "Blanchedalmond"},
    {Rgb(0xFFFACD), "Lemonchiffon"},
    {Rgb(0x40E0D0), "Turquoise"},
    {Rgb(0x00CED1), "Darkturquoise"},
    {Rgb(0xFAFAD2), "Lightgoldenrodyellow"},
    // column 13: Label92..Label98
    {Rgb(0x9400D3), "Darkviolet"},
    {Rgb(0xBA55D3), "Mediumorchid"},
    {Rgb(0xD3D3D3), "Lightgrey"},
    {Rgb(0x7FFFD4), "Aquamarine"},
    {Rgb(0xFFEFD5), "Papayawhip"},
    {Rgb(0xDA70D6), "Orchid"},
    {Rgb(0xFAEBD7), "Antiquewhite"},
    // column 14: Label99..Label105
    {Rgb(0x9370D8), "Mediumpurple"},
    {Rgb(0xD8BFD8), "Thistle"},
    {Rgb(0xDCDCDC), "Gainsboro"},
    {Rgb(0xF5F5DC), "Beige"},
    {Rgb(0xFFF8DC), "Cornsilk"},
    {Rgb(0xDDA0DD), "Plum"},
    {Rgb(0xB0C4DE), "Lightsteelblue"},
    // column 15: Label106..Label112
    {Rgb(0xFFFFE0), "Lightyellow"},
    {Rgb(0x4169E1), "Royalblue"},
    {Rgb(0xFFE4E1), "Mistyrose"},
    {Rgb(0x8A2BE2), "Blueviolet"},
    {Rgb(0xADD8E6), "Lightblue"},
    {Rgb(0xB0E0E6), "Powderblue"},
    {Rgb(0xFAF0E6), "Linen"},
    // column 16: Label113..Label119
    {Rgb(0xFDF5E6), "Oldlace"},
    {Rgb(0x87CEEB), "Skyblue"},
    {Rgb(0x6495ED), "Cornflowerblue"},
    {Rgb(0x7B68EE), "Mediumslateblue"},
    {Rgb(0xEE82EE), "Violet"},
    {Rgb(0xAFEEEE), "Paleturquoise"},
    {Rgb(0xFFF5EE), "Seashell"},
    // column 17: Label120..Label126
    {Rgb(0xFFFAF0), "Floralwhite"},
    {Rgb(0xF0FFF0), "Honeydew"},
    {Rgb(0xFFFFF0), "Ivory"},
    {Rgb(0xFFF0F5), "Lavenderblush"},
    {Rgb(0xF5F5F5), "Whitesmoke"},
    {Rgb(0x87CEFA), "Lightskyblue"},
    {Rgb(0xE6E6FA), "Lavendar"},
    // column 18: Label127..Label133
    {Rgb(0xFFFAFA), "Snow"},
    {Rgb(0xF5FFFA), "Mintcream"},
    {Rgb(0x0000FF), "Blue"},
    {Rgb(0xFF00FF), "Fuchsia", "Magenta"},
    {Rgb(0x1E90FF), "Dodgerblue"},
    {Rgb(0x00BFFF), "Deepskyblue"},
    {Rgb(0xF0F8FF), "Aliceblue"},
    // column 19: Label134..Label140
    {Rgb(0xF8F8FF), "Ghostwhite"},
    {Rgb(0x00FFFF), "Aqua", "Cyan"},
    {Rgb(0xE0FFFF), "Lightcyan"},
    {Rgb(0xF0FFFF), "Azure"},
    {Rgb(0xFFFFFF), "White"},
    {Rgb(0xFFFFFF)},
    {Rgb(0xFFFFFF)},
}};

// clang-format off
constexpr std::array<std::string_view, NameList::kEntries> kListOrder{
    "Aliceblue", "Antiquewhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black",
    "Blanchedalmond", "Blue", "Blueviolet", "Brown", "Burlywood", "Cadetblue", "Chartreuse",
    "Chocolate", "Coral", "Cornflowerblue", "Cornsilk", "Crimson", "Cyan", "Darkblue", "Darkcyan",
    "Darkgoldenrod", "Darkgray", "Darkgreen", "Darkkhaki", "Darkmagenta", "Darkolivegreen",
    "Darkorange", "Darkorchid", "Darkred", "Darksalmon", "Darkseagreen", "Darkslateblue",
    "Darkslategray", "Darkturquoise", "Darkviolet", "Deeppink", "Deepskyblue", "Dimgray",
    "Dodgerblue", "Firebrick", "Floralwhite", "Forestgreen", "Fuchsia", "Gainsboro", "Ghostwhite",
    "Gold", "Goldenrod", "Gray", "Green", "Greenyellow", "Honeydew", "Hotpink", "Indianred",
    "Indigo", "Ivory", "Khaki", "Lavendar", "Lavenderblush", "Lawngreen", "Lemonchiffon",
    "Lightblue", "Lightcoral", "Lightcyan", "Lightgoldenrodyellow", "Lightgreen", "Lightgrey",
    "Lightpink", "Lightsalmon", "Lightseagreen", "Lightskyblue", "Lightslategray",
    "Lightsteelblue", "Lightyellow", "Lime", "Limegreen", "Linen", "Magenta", "Maroon",
    "Mediumauqamarine", "Mediumblue", "Mediumorchid", "Mediumpurple", "Mediumseagreen",
    "Mediumslateblue", "Mediumspringgreen", "Mediumturquoise", "Mediumvioletred", "Midnightblue",
    "Mintcream", "Mistyrose", "Moccasin", "Navajowhite", "Navy", "Oldlace", "Olive", "Olivedrab",
    "Orange", "Orangered", "Orchid", "Palegoldenrod", "Palegreen", "Paleturquoise",
    "Palevioletred", "Papayawhip", "Peachpuff", "Peru", "Pink", "Plum", "Powderblue", "Purple",
    "Red", "Rosybrown", "Royalblue", "Saddlebrown", "Salmon", "Sandybrown", "Seagreen", "Seashell",
    "Sienna", "Silver", "Skyblue", "Slateblue", "Slategray", "Snow", "Springgreen", "Steelblue",
    "Tan", "Teal", "Thistle", "Tomato", "Turquoise", "Violet", "Wheat", "White", "Whitesmoke",
    "Yellow", "Yellowgreen",
};
// clang-format on

// Each entry takes the value of the cell that carries its name. Done by the compiler: a name
// without a cell stops the build instead of giving a wrong colour at run time.
consteval std::array<NameList::Entry, NameList::kEntries> BuildList() {
    // Starts zero-filled; the loop then writes every one of the kEntries slots, one per name in
    // kListOrder.
    std::array<NameList::Entry, NameList::kEntries> entries{};
    // i walks kListOrder, so entries[i] holds the i-th listed name.
    for (std::size_t i = 0; i < kListOrder.size(); ++i) {
        const std::string_view name = kListOrder[i];
        // A linear search of all 140 cells for each name, paid by the compiler. find_if keeps the
        // first match, so "White" takes cell 137 and never one of the two spare white cells after
        // it.
        const auto cell = std::find_if(kGrid.begin(), kGrid.end(), [name](const Cell& c) {
            // The alias lets one cell serve two names. "Fuchsia" and "Magenta" both take cell 129,
            // and "Aqua" and "Cyan" both take cell 134; with 138 named cells, that makes the 140
            // entries.
            return c.name == name || c.alias == name;
        });
        // Matching is exact, case included: a list name written "darkgray" would find no cell and
        // stop the build here.
        if (cell == kGrid.end()) throw "a list name without a grid cell";
        // The entry keeps the list's own spelling, so "Magenta" stays "Magenta" even though its
        // cell is named "Fuchsia".
        entries[i] = {name, cell->value};
    }
    return entries;
}

// Evaluated in the compiler; Entries only hands out this table, so no list work happens at
// start-up.
constexpr std::array<NameList::Entry, NameList::kEntries> kList = BuildList();

}  // namespace

namespace SwatchGrid {

std::span<const Cell> Cells() {
    // The span views a static table that stays valid for the whole run; index i is cell i.
    return kGrid;
}

// The inverse of CellAt: every pixel inside CellRect(cell) maps back to that cell, and the 140
// rectangles tile the image with no gaps.
Rect CellRect(int cell) {
    // Seven cells to a column, so cell 10 is column 1, row 3. The cell must lie in 0..kCells − 1
    // for kRowTops to be indexed in range.
    const int column = cell / kRows;
    const int row = cell % kRows;
    // The left edge comes from the fixed width, and the top and height from successive row tops:
    // cell 10 gives {12, 35, 12, 12}.
    return {column * kCellWidth, kRowTops[row], kCellWidth, kRowTops[row + 1] - kRowTops[row]};
}

int CellAt(int x, int y) {
    // x 0..239 and y 0..81 are inside; x 240 or y 82 is already outside.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
    // upper_bound finds the first row top above y, and one less is the row holding y. y 24 finds
    // 35 at index 3, so row 2; y 23 finds 24 at index 2, so row 1. Because y is below 82, the last
    // top, the row never passes 6.
    const int row =
        static_cast<int>(std::upper_bound(kRowTops.begin(), kRowTops.end(), y) - kRowTops.begin()) -
        1;
    // The column comes from integer division, then cells count down it: pixel (30, 40) is column
    // 2, row 3, cell 17, Chocolate.
    return x / kCellWidth * kRows + row;
}

}  // namespace SwatchGrid

namespace NameList {

std::span<const Entry> Entries() {
    // Entries follow kListOrder, each with the value BuildList copied from its grid cell.
    return kList;
}

}  // namespace NameList
