/*
 * Checks the channel accessors and ComposeColor, which must undo each other, along with two-digit
 * hex text and clamping into the colour range. The tests show that the accessors mask an
 * out-of-range value to its low 24 bits, while ClampColor pins it to an end of the range.
 */
#include <gtest/gtest.h>

#include "ColorValue.h"

namespace {

struct Parts {
    ColorValue value;
    int red, green, blue;
};

class ComponentsTest : public testing::TestWithParam<Parts> {};

TEST_P(ComponentsTest, TakesTheColourApartAndBackTogether) {
    const Parts& p = GetParam();
    EXPECT_EQ(GetRed(p.value), p.red);
    EXPECT_EQ(GetGreen(p.value), p.green);
    EXPECT_EQ(GetBlue(p.value), p.blue);
    EXPECT_EQ(ComposeColor(p.red, p.green, p.blue), p.value);
}

// Red is the lowest byte: 0x010203 splits into red 3, green 2, blue 1, and 0xFF0000 is pure blue.
INSTANTIATE_TEST_SUITE_P(Colours, ComponentsTest,
                         testing::Values(Parts{5275647, 255, 127, 80}, Parts{0, 0, 0, 0},
                                         Parts{16777215, 255, 255, 255}, Parts{0x010203, 3, 2, 1},
                                         Parts{0xFF0000, 0, 0, 255}));

// The top byte is ignored. 0x7F123456 gives red 0x56, green 0x34, blue 0x12. -5275648 is
// 0xFFAF8000 in two's complement, so its low bytes give 00, 80, AF.
TEST(Components, ValuesOutsideTheColourRangeAreMaskedTo24Bits) {
    struct Case {
        ColorValue value;
        int red, green, blue;
    };
    const Case cases[] = {
        {-1, 255, 255, 255},         // 0xFFFFFFFF
        {INT32_MIN, 0, 0, 0},        // 0x80000000
        {INT32_MAX, 255, 255, 255},  // 0x7FFFFFFF
        {0x7F123456, 0x56, 0x34, 0x12},
        {-5275648, 0x00, 0x80, 0xAF},  // 0xFFAF8000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetRed(c.value), c.red);
        EXPECT_EQ(GetGreen(c.value), c.green);
        EXPECT_EQ(GetBlue(c.value), c.blue);
    }
}

TEST(HexPart, TwoUpperCaseDigitsWithALeadingZeroBelowSixteen) {
    const std::pair<int, const char*> cases[] = {{0, "00"},  {10, "0A"},  {15, "0F"},
                                                 {16, "10"}, {127, "7F"}, {255, "FF"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(HexPart(level), text) << level;
}

// ClampColor accepts 64-bit values and saturates them: -1 becomes 0 here, while masking -1 gives
// white.
TEST(ClampColor, KeepsTheColourRange) {
    EXPECT_EQ(ClampColor(-1), 0);
    EXPECT_EQ(ClampColor(0), 0);
    EXPECT_EQ(ClampColor(16777215), 16777215);
    EXPECT_EQ(ClampColor(16777216), 16777215);
    EXPECT_EQ(ClampColor(INT64_MAX), 16777215);
    EXPECT_EQ(ClampColor(INT64_MIN), 0);
}

}  // namespace
