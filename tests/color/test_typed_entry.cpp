/*
 * Checks the typed-entry helpers. ReadLevel turns text into a level from 0 to 255, and
 * ReadDecimalColor turns text into a colour value clamped from 0 to 16777215. PadHex keeps the
 * last six UTF-16 characters of a hex entry, left-padded with zeros, and ReadPaddedHex reads that
 * padded text as red, green and blue byte pairs. Every case is a table row whose text or index is
 * printed on failure.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "TypedEntry.h"

namespace {

TEST(TypedEntry, LevelsAreRoundedHalvesToEvenAndClamped) {
    struct Case {
        const char* text;
        int level;
    };
    const Case cases[] = {
        {"300", 255}, {"-7", 0},     {"12.5", 12}, {"13.5", 14}, {"", 0},        {"7px", 7},
        {"px", 0},    {"255", 255},  {"0", 0},     {"1E5", 255}, {"9E99", 255},  {"-9E99", 0},
        {" 4 2", 42}, {"&HFF", 255}, {"&h7", 7},   {"0.5", 0},   {"254.5", 254}, {"-0.4", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLevel(c.text), c.level) << '"' << c.text << '"';
}

TEST(TypedEntry, DecimalValuesAreRoundedAndClampedIntoTheColourRange) {
    struct Case {
        const char* text;
        ColorValue value;
    };
    const Case cases[] = {
        {"5275647", 5275647},
        {"99999999", 16777215},
        {"16777216", 16777215},
        {"-1", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"abc", 0},
        {"", 0},
        {"&HFF", 255},
        {"9E99", 16777215},
        {"-9E99", 0},
        {"1 000", 1000},
        {"\t65 280 ", 65280},
        {"12ab", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDecimalColor(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TypedEntry, HexEntriesArePaddedOnTheLeft) {
    EXPECT_EQ(PadHex(u"ABC"), u"000ABC");
    EXPECT_EQ(PadHex(u""), u"000000");
    EXPECT_EQ(PadHex(u"FF7F50"), u"FF7F50");
    EXPECT_EQ(PadHex(u"1234567"), u"234567");  // only the last six count
    EXPECT_EQ(PadHex(u"ЖЖ"), u"0000ЖЖ");       // characters, not bytes
}

TEST(TypedEntry, HexEntriesAreReadAsRedGreenBluePairs) {
    struct Case {
        const char16_t* text;
        ColorValue value;
    };
    // "ABC" pads to "000ABC": red 0x00, green 0x0A, blue 0xBC, composed as blue*65536 + green*256
    // + red = 0xBC0A00. In the same way, "FF" becomes 0xFF0000 = 16711680.
    const Case cases[] = {
        {u"ff7f50", 5275647},  {u"FF7F50", 5275647}, {u"00FF00", 65280}, {u"FFFF00", 65535},
        {u"FFFFFF", 16777215}, {u"FF", 16711680},    {u"ABC", 0xBC0A00}, {u"", 0},
        {u"12345Z", 5},        {u"&HFF", 255},       {u"ZZZZZZ", 0},     {u"FF 7F5", 0xF57FF},
        {u"  FF", 65280},      {u"ЖЖ0000", 0},       {u"0000ЖЖ", 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Each text goes through PadHex first, as a typed entry would. The index is printed
        // instead of the text because the texts are UTF-16.
        EXPECT_EQ(ReadPaddedHex(PadHex(cases[k].text)), cases[k].value) << "case " << k;
    }
}

}  // namespace
