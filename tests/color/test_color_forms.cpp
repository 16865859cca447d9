/*
 * Checks ColorFormNamed, which turns a word into a ColorForm, and ColorText, which renders one
 * colour in each of the four forms. The forms are hex digits, the plain decimal value, the
 * catalogue's web name and its Russian name.
 */
#include <gtest/gtest.h>

#include "ColorForms.h"

namespace {

// Matching is exact: no case folding, no trimming, no short forms. Any other word gives
// std::nullopt.
TEST(ColorForms, OnlyTheFourWordsNameAForm) {
    EXPECT_EQ(ColorFormNamed("hex"), ColorForm::Hex);
    EXPECT_EQ(ColorFormNamed("decimal"), ColorForm::Decimal);
    EXPECT_EQ(ColorFormNamed("web"), ColorForm::Web);
    EXPECT_EQ(ColorFormNamed("ru"), ColorForm::Russian);
    for (const char* word : {"", "HEX", "Hex", "hex ", "rgb", "dec", "russian", "w"}) {
        EXPECT_EQ(ColorFormNamed(word), std::nullopt) << '"' << word << '"';
    }
}

TEST(ColorForms, EachColourInEachForm) {
    struct Case {
        ColorValue color;
        const char* hex;
        const char* decimal;
        const char* web;
        const char* russian;
    };
    // Hex puts red first, so 0x0A0B0C, whose low byte is red 0x0C, prints as 0C0B0A. The two name
    // forms give an empty string wherever the catalogue has no name for that side.
    const Case cases[] = {
        {5275647, "FF7F50", "5275647", "coral", "коралл"},
        {0, "000000", "0", "black", "чёрный"},
        {16777215, "FFFFFF", "16777215", "white", "белый"},
        {0x0A0B0C, "0C0B0A", "658188", "", ""},             // no name; digits below 16 keep their 0
        {14392, "383800", "14392", "", "оливковый (рус)"},  // a Russian name only
        {11394815, "FFDEAD", "11394815", "navajowhite", ""},  // a web name only
        {5275646, "FE7F50", "5275646", "", ""},               // one step from coral
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(ColorText(c.color, ColorForm::Hex), c.hex);
        EXPECT_EQ(ColorText(c.color, ColorForm::Decimal), c.decimal);
        EXPECT_EQ(ColorText(c.color, ColorForm::Web), c.web);
        EXPECT_EQ(ColorText(c.color, ColorForm::Russian), c.russian);
    }
}

}  // namespace
