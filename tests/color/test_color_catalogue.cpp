/*
 * Checks the catalogue table returned by ColorCatalogue::Rows and its lookup ColorCatalogue::Find,
 * both called statically with no set-up. One test walks every row for range, strict order and the
 * three patterns of naming. Another collects the Russian names that occur more than once. A
 * parameterised suite looks up chosen values and expects the exact name pair. The last test
 * expects Find to return null for neighbours of listed values and for values outside 24 bits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ColorCatalogue.h"

namespace {

// The size check comes first, so the unsigned difference s.size() - tail.size() cannot wrap when
// the tail is longer than s.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ColorCatalogue, RowsAreAscendingUniqueAndEachHasAName) {
    const auto rows = ColorCatalogue::Rows();
    ASSERT_EQ(rows.size(), 154u);
    // Because of the assertion below, no row has both names empty, so each row lands in exactly
    // one group: 136 + 2 + 16 = 154 rows.
    int both = 0, webOnly = 0, rusOnly = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow& row = rows[i];
        SCOPED_TRACE(row.value);
        EXPECT_GE(row.value, 0);
        EXPECT_LE(row.value, 0xFFFFFF);
        // Strictly ascending also means no value appears twice.
        if (i > 0) {
            EXPECT_LT(rows[i - 1].value, row.value);
        }
        const std::string web = row.webName, rus = row.rusName;
        ASSERT_FALSE(web.empty() && rus.empty());
        if (!web.empty() && !rus.empty()) ++both;
        if (rus.empty()) ++webOnly;
        if (web.empty()) {
            ++rusOnly;
            EXPECT_TRUE(EndsWith(rus, " (рус)")) << rus;
        }
        // Only ASCII capitals are checked, so the bytes of non-ASCII text never trip it.
        for (char c : web) EXPECT_FALSE(c >= 'A' && c <= 'Z') << web;
    }
    EXPECT_EQ(both, 136);
    EXPECT_EQ(webOnly, 2);
    EXPECT_EQ(rusOnly, 16);
}

TEST(ColorCatalogue, RussianNamesRepeatOnlyWhereTheyAreKnownToRepeat) {
    std::multiset<std::string> names;
    for (const CatalogueRow& row : ColorCatalogue::Rows()) {
        // Dereferencing the pointer tests the first character, which leaves rows without a Russian
        // name out of the count.
        if (*row.rusName) names.insert(row.rusName);
    }
    std::set<std::string> repeated;
    // The multiset visits a repeated name once per copy, but inserting into the set keeps one of
    // each.
    for (const std::string& n : names) {
        if (names.count(n) > 1) repeated.insert(n);
    }
    EXPECT_EQ(repeated,
              (std::set<std::string>{"среднезелёная весна", "тёмная орхидея", "орхидея"}));
}

struct Lookup {
    ColorValue value;
    const char* web;
    const char* rus;
};

class CatalogueLookupTest : public testing::TestWithParam<Lookup> {};

TEST_P(CatalogueLookupTest, FindsExactlyTheRow) {
    const Lookup& l = GetParam();
    const CatalogueRow* row = ColorCatalogue::Find(l.value);
    ASSERT_NE(row, nullptr) << l.value;
    EXPECT_STREQ(row->webName, l.web);
    EXPECT_STREQ(row->rusName, l.rus);
}

// 5275647 is 0x507FFF: red 0xFF sits in the lowest byte, so coral prints as FF7F50. The list
// covers names present on both sides, names on only one side, and the two repeated Russian names.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueLookupTest,
    testing::Values(
        Lookup{0, "black", "чёрный"}, Lookup{16777215, "white", "белый"},
        Lookup{5275647, "coral", "коралл"}, Lookup{16776960, "cyan или aqua", "бирюзовый"},
        Lookup{16711935, "magenta или fuchsia", "лиловый"}, Lookup{14392, "", "оливковый (рус)"},
        Lookup{11394815, "navajowhite", ""}, Lookup{14474460, "gainsboro", ""},
        Lookup{10526303, "cadetblue", "среднезелёная весна"},
        Lookup{13688896, "turquoise", "орхидея"}, Lookup{16443110, "lavendar", "лаванда"},
        Lookup{11193702, "mediumauqamarine", "бледный аквамарин"},
        Lookup{139, "darkred", "темно-красный"}, Lookup{25600, "darkgreen", "тёмно-зелёный"},
        Lookup{3329434, "yellowgreen", "желто-зелёный"},
        Lookup{14772545, "royalblue", "синий королёвский"}));

TEST(ColorCatalogue, MissesEverythingElse) {
    // The values sit one step from coral, black and white, or just outside 0 to 0xFFFFFF. -1
    // masked to 24 bits would give white, so a null result shows that Find compares the whole
    // value.
    for (ColorValue v :
         {5275646, 5275648, 1, 254, 16777214, -1, 16777216, 16777215 + 256, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(ColorCatalogue::Find(v), nullptr) << v;
    }
}

}  // namespace
