/*
 * Checks the swatch grid and the alphabetical name list against each other and against the
 * catalogue. The grid has 140 cells tiling a 240 × 82 image. CellRect gives each cell's rectangle
 * and CellAt maps a pixel back to its cell, and the two must agree and cover every pixel once. The
 * name list must hold each grid name and alias exactly once, cover the same 138 distinct values,
 * and match the catalogue's web name for each value after lower-casing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ColorCatalogue.h"
#include "NamedSwatches.h"

namespace {

using SwatchGrid::CellAt;
using SwatchGrid::CellRect;
using SwatchGrid::Cells;

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

TEST(SwatchGrid, HoldsTheDistinctValuesAscendingThenTwoMoreWhites) {
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 140u);
    // Cells 0 to 137 must rise strictly, so they hold 138 distinct values. Cell 137 is both the
    // last of that run and the first of the three whites.
    for (std::size_t i = 1; i < 138; ++i) {
        EXPECT_LT(cells[i - 1].value, cells[i].value) << "cell " << i;
    }
    for (std::size_t i = 137; i < 140; ++i) EXPECT_EQ(cells[i].value, 0xFFFFFF) << "cell " << i;
    for (const auto& cell : cells) {
        // Every cell colour must have a catalogue row that carries a web name.
        const CatalogueRow* row = ColorCatalogue::Find(cell.value);
        ASSERT_NE(row, nullptr) << cell.value;
        EXPECT_STRNE(row->webName, "") << cell.value;
    }
}

TEST(SwatchGrid, RepresentativeCells) {
    struct Case {
        int label;
        ColorValue value;
    };
    // Labels count from 1, so each is reduced by one before indexing the cells.
    const Case cases[] = {
        {1, 0},          {7, 0x008000},   {8, 0x008080},   {33, 5275647},   {99, 14184595},
        {130, 16711935}, {134, 16775416}, {135, 16776960}, {136, 0xFFFFE0}, {137, 0xFFFFF0},
        {138, 16777215}, {139, 16777215}, {140, 16777215},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cells()[static_cast<std::size_t>(c.label - 1)].value, c.value)
            << "Label" << c.label;
    }
}

TEST(SwatchGrid, CellsTileTheImageAtTheirPixelBoundaries) {
    struct Case {
        int cell;
        SwatchGrid::Rect rect;
    };
    // Cells run down columns of seven. Columns are 12 pixels wide and the row heights are 11, 13,
    // 11, 12, 11, 13, 11, which sum to 82. Cell 32 is column 32 / 7 = 4, so left 48, and row 32 %
    // 7 = 4, so top 47. Cell 139 is column 19, so left 228, and row 6, so top 71.
    const Case cases[] = {
        {0, {0, 0, 12, 11}},      {1, {0, 11, 12, 13}}, {2, {0, 24, 12, 11}},
        {3, {0, 35, 12, 12}},     {4, {0, 47, 12, 11}}, {5, {0, 58, 12, 13}},
        {6, {0, 71, 12, 11}},     {7, {12, 0, 12, 11}}, {32, {48, 47, 12, 11}},
        {139, {228, 71, 12, 11}},
    };
    for (const Case& c : cases) {
        const SwatchGrid::Rect r = CellRect(c.cell);
        EXPECT_EQ(std::tie(r.left, r.top, r.width, r.height),
                  std::tie(c.rect.left, c.rect.top, c.rect.width, c.rect.height))
            << "cell " << c.cell;
    }
    // Every pixel belongs to exactly one cell, and CellAt agrees with the rectangles.
    int covered[82][240] = {};
    for (int cell = 0; cell < 140; ++cell) {
        const SwatchGrid::Rect r = CellRect(cell);
        for (int y = r.top; y < r.top + r.height; ++y) {
            for (int x = r.left; x < r.left + r.width; ++x) {
                // The bounds are checked before indexing, so a rectangle that reaches outside the
                // image fails the test instead of writing outside the array.
                ASSERT_TRUE(x >= 0 && x < 240 && y >= 0 && y < 82) << cell;
                ++covered[y][x];
                ASSERT_EQ(CellAt(x, y), cell) << x << "," << y;
            }
        }
    }
    // A gap leaves a count of 0 and an overlap leaves 2, so 1 everywhere proves the rectangles
    // tile the image.
    for (const auto& row : covered) {
        for (int n : row) ASSERT_EQ(n, 1);
    }
    // One point past each edge, plus a point below the bottom-right corner, must map to no cell.
    for (auto [x, y] : {std::pair{-1, 0}, {240, 0}, {0, -1}, {0, 82}, {239, 82}}) {
        EXPECT_EQ(CellAt(x, y), -1) << x << "," << y;
    }
}

TEST(NameList, IsAlphabeticalAndCarriesEveryGridName) {
    const auto entries = NameList::Entries();
    // Strictly rising names below also rule out any name listed twice.
    ASSERT_EQ(entries.size(), 140u);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_LT(entries[i - 1].name, entries[i].name) << i;
    }
    std::multiset<std::string_view> listed;
    for (const auto& e : entries) listed.insert(e.name);
    // Names and aliases together give 140 distinct strings. With each one found exactly once among
    // the 140 entries, the list holds the grid's names and nothing else.
    std::set<std::string_view> gridNames;
    for (const auto& cell : Cells()) {
        for (std::string_view n : {cell.name, cell.alias}) {
            if (!n.empty()) gridNames.insert(n);
        }
    }
    EXPECT_EQ(gridNames.size(), 140u);
    for (std::string_view n : gridNames) EXPECT_EQ(listed.count(n), 1u) << n;

    std::set<ColorValue> gridValues, listValues;
    for (const auto& cell : Cells()) gridValues.insert(cell.value);
    for (const auto& e : entries) listValues.insert(e.value);
    EXPECT_EQ(listValues, gridValues);
    // Two values are each listed under two names, so 140 entries cover 138 values.
    EXPECT_EQ(listValues.size(), 138u);
}

TEST(NameList, TellingEntries) {
    struct Case {
        std::size_t index;
        const char* name;
        ColorValue value;
    };
    // Aqua and Cyan share one value, as do Fuchsia and Magenta. List names capitalise only their
    // first letter.
    const Case cases[] = {
        {0, "Aliceblue", 16775408},
        {2, "Aqua", 16776960},
        {7, "Black", 0},
        {16, "Coral", 5275647},
        {20, "Cyan", 16776960},
        {45, "Fuchsia", 16711935},
        {59, "Lavendar", 16443110},
        {68, "Lightgrey", 13882323},
        {79, "Magenta", 16711935},
        {81, "Mediumauqamarine", 11193702},
        {84, "Mediumpurple", 14184595},
        {136, "White", 16777215},
        {139, "Yellowgreen", 3329434},
    };
    for (const Case& c : cases) {
        const NameList::Entry& e = NameList::Entries()[c.index];
        EXPECT_EQ(e.name, c.name) << c.index;
        EXPECT_EQ(e.value, c.value) << c.name;
    }
}

// The catalogue was written independently of the grid table: each list name, in lower case,
// is the web name the catalogue gives its value (the two doubly named colours list both).
TEST(NameList, EveryValueCarriesItsNameInTheCatalogue) {
    // The catalogue joins the two names of each shared value into one web name, so both list names
    // map to that combined string.
    const std::map<std::string, std::string> doubled{{"aqua", "cyan или aqua"},
                                                     {"cyan", "cyan или aqua"},
                                                     {"fuchsia", "magenta или fuchsia"},
                                                     {"magenta", "magenta или fuchsia"}};
    for (const auto& e : NameList::Entries()) {
        const CatalogueRow* row = ColorCatalogue::Find(e.value);
        ASSERT_NE(row, nullptr) << e.name;
        // Lower-casing is needed because list names start with a capital and catalogue web names
        // hold no ASCII capitals.
        const std::string name = Lower(e.name);
        const auto it = doubled.find(name);
        EXPECT_EQ(row->webName, it == doubled.end() ? name : it->second) << e.name;
    }
}

}  // namespace
