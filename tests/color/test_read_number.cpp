/*
 * Table-driven checks of ReadNumber, which takes the number at the front of a string, and of
 * ToInt32 and ToInt16, which turn a double into an integer. Each Reading pairs a text with the
 * exact double it must give, and the parameterised suite makes one comparison per pair. The text
 * is printed in quotes on failure, so blanks and empty input stay visible. Separate tests cover
 * overflow to infinity, underflow to zero, rounding halves to even, and clamping of large,
 * infinite and NaN values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ReadNumber.h"

namespace {

// One case: the input text and the double ReadNumber must return, compared exactly with EXPECT_EQ
// rather than within a tolerance.
struct Reading {
    std::string text;
    double expected;
};

class ReadNumberTest : public testing::TestWithParam<Reading> {};

TEST_P(ReadNumberTest, ReadsTheNumberInFront) {
    EXPECT_EQ(ReadNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Traced cases: "1.2.3" stops at the second point and gives 1.2; "1 E 2" drops the blanks and
// reads 1E2 = 100; "&H507FFF" is 0x507FFF = 5275647; "-&H10" gives 0 because a sign before &H
// leaves no number in front.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadNumberTest,
    testing::Values(
        // plain numbers, signs, one point, exponent
        Reading{"5275647", 5275647}, Reading{"0", 0}, Reading{"-1", -1}, Reading{"+7", 7},
        Reading{"12.5", 12.5}, Reading{".5", 0.5}, Reading{"5.", 5}, Reading{"1.2.3", 1.2},
        Reading{"1E3", 1000}, Reading{"1e3", 1000}, Reading{"2.5E-1", 0.25}, Reading{"1E+2", 100},
        Reading{"1E", 1}, Reading{"1E+", 1}, Reading{"1Ex", 1},
        // the point is the only separator
        Reading{"1,5", 1},
        // junk after the number, no number in front
        Reading{"7px", 7}, Reading{"12345Z", 12345}, Reading{"", 0}, Reading{"abc", 0},
        Reading{"-", 0}, Reading{".", 0}, Reading{"+-3", 0}, Reading{"x12", 0},
        // blanks and tabs anywhere are ignored
        Reading{"  7px", 7}, Reading{"1 2 3", 123}, Reading{"\t-\t4 . 5", -4.5},
        Reading{"1 E 2", 100}, Reading{"& H F F", 255},
        // hexadecimal after &H, unsigned, up to the first non-hex character
        Reading{"&HFF", 255}, Reading{"&hff", 255}, Reading{"&H507FFF", 5275647},
        Reading{"&HFFFFFFFF", 4294967295.0}, Reading{"&H12G4", 0x12}, Reading{"&H", 0},
        Reading{"&", 0}, Reading{"-&H10", 0}, Reading{"&h5Z", 5},
        // Cyrillic and other multi-byte text stops the number
        Reading{"12р", 12}, Reading{"коралл", 0}));

TEST(ReadNumber, NumbersBeyondTheDoubleRangeBecomeInfinitiesAndSmallOnesZero) {
    EXPECT_EQ(ReadNumber("1E400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("-1E400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("1E-400"), 0.0);
    EXPECT_EQ(ReadNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("&H" + std::string(400, 'F')), std::numeric_limits<double>::infinity());
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since the parsed "9E99" need not
    // equal the compiler's literal bit for bit.
    EXPECT_DOUBLE_EQ(ReadNumber("9E99"), 9e99);
}

TEST(ToInt, RoundsHalvesToEven) {
    // Each pair is run through both conversions: halves go to the even neighbour (2.5 to 2, 13.5
    // to 14), and other fractions go to the nearest integer (-7.6 to -8).
    const std::pair<double, int> cases[] = {{1.5, 2},   {2.5, 2},   {0.5, 0},   {-0.5, 0},
                                            {-1.5, -2}, {12.5, 12}, {13.5, 14}, {12.49, 12},
                                            {7, 7},     {-7.6, -8}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ToInt32(in), out) << in;
        EXPECT_EQ(ToInt16(in), out) << in;
    }
}

TEST(ToInt, ClampsWhatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ToInt32(9e99), INT32_MAX);
    EXPECT_EQ(ToInt32(-9e99), INT32_MIN);
    EXPECT_EQ(ToInt32(inf), INT32_MAX);
    EXPECT_EQ(ToInt32(-inf), INT32_MIN);
    // NaN has no nearest integer, and both conversions are expected to give 0 for it.
    EXPECT_EQ(ToInt32(nan), 0);
    EXPECT_EQ(ToInt32(2147483647.4), INT32_MAX);
    EXPECT_EQ(ToInt32(4294967295.0), INT32_MAX);
    EXPECT_EQ(ToInt16(1e5), INT16_MAX);
    EXPECT_EQ(ToInt16(-1e5), INT16_MIN);
    EXPECT_EQ(ToInt16(32767.5), INT16_MAX);
    EXPECT_EQ(ToInt16(inf), INT16_MAX);
    EXPECT_EQ(ToInt16(nan), 0);
}

}  // namespace
