#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Brightness.h"
#include "Contrast.h"

namespace {

// Colours written as web hex RRGGBB, or #RGB with each digit doubled.
ColorValue Web(unsigned rrggbb) {
    return ComposeColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}
ColorValue Short(unsigned rgb) {
    const unsigned r = (rgb >> 8) & 0xF, g = (rgb >> 4) & 0xF, b = rgb & 0xF;
    return ComposeColor(r * 17, g * 17, b * 17);
}

std::array<int, 3> SlidersOf(ColorValue c) {
    return {-GetRed(c), -GetGreen(c), -GetBlue(c)};
}

ColorValue Brightened(ColorValue c, int v) {
    const BrightnessBase base = TakeBrightnessBase(SlidersOf(c));
    return ComposeColor(-BrightenedSliderValue(base, 0, v), -BrightenedSliderValue(base, 1, v),
                        -BrightenedSliderValue(base, 2, v));
}

TEST(Contrast, ReferenceRatiosAndTheirLevels) {
    struct Case {
        unsigned text, back;
        double ratio;
        const char* shown;
        ContrastLevel normal, large;
    };
    using L = ContrastLevel;
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0, "21 : 1", L::AAA, L::AAA},
        {0x767676, 0xFFFFFF, 4.5422, "4.54 : 1", L::AA, L::AAA},
        // Just short of 4.5: it fails AA and must not read "4.5".
        {0x777777, 0xFFFFFF, 4.4781, "4.47 : 1", L::Below, L::AA},
        {0x959595, 0xFFFFFF, 2.9953, "2.99 : 1", L::Below, L::Below},
        {0x595959, 0xFFFFFF, 7.0047, "7 : 1", L::AAA, L::AAA},
        {0xFF0000, 0xFFFFFF, 3.9985, "3.99 : 1", L::Below, L::AA},
        {0xFF7F50, 0xFF7F50, 1.0, "1 : 1", L::Below, L::Below},
    };
    for (const Case& c : cases) {
        const double r = ContrastRatio(Web(c.text), Web(c.back));
        SCOPED_TRACE(std::to_string(c.text) + " on " + std::to_string(c.back));
        EXPECT_NEAR(r, c.ratio, 0.0005);
        EXPECT_DOUBLE_EQ(ContrastRatio(Web(c.back), Web(c.text)), r);  // either order
        EXPECT_EQ(RatioText(r), c.shown);
        EXPECT_EQ(LevelOf(r, false), c.normal);
        EXPECT_EQ(LevelOf(r, true), c.large);
    }
}

TEST(Contrast, RatioTextIsCutNeverRoundedUp) {
    EXPECT_EQ(RatioText(4.4999999), "4.49 : 1");
    EXPECT_EQ(RatioText(4.5), "4.5 : 1");
    EXPECT_EQ(RatioText(6.999), "6.99 : 1");
    EXPECT_EQ(RatioText(2.999), "2.99 : 1");
    EXPECT_EQ(RatioText(12.05), "12.05 : 1");
    EXPECT_EQ(RatioText(1.0), "1 : 1");
    // For every pair of greys the text reads a level no higher than the ratio reaches.
    for (int a = 0; a < 256; a += 3) {
        for (int b = a; b < 256; b += 5) {
            const double r = ContrastRatio(ComposeColor(a, a, a), ComposeColor(b, b, b));
            const double shown = std::stod(RatioText(r));
            ASSERT_LE(shown, r) << a << " " << b;
            ASSERT_EQ(LevelOf(shown, false), LevelOf(r, false)) << a << " " << b;
        }
    }
}

TEST(Contrast, LcToATenthWithARealMinus) {
    EXPECT_EQ(LcText(63.056), "63.1");
    EXPECT_EQ(LcText(-68.541), "\u221268.5");
    EXPECT_EQ(LcText(106.041), "106.0");
    EXPECT_EQ(LcText(-107.885), "\u2212107.9");
    EXPECT_EQ(LcText(0.0), "0.0");
    EXPECT_EQ(LcText(-0.04), "0.0");  // no minus in front of a zero
    EXPECT_EQ(LcText(8.323), "8.3");
}

TEST(Contrast, LevelNames) {
    EXPECT_EQ(LevelText(ContrastLevel::AAA), "AAA");
    EXPECT_EQ(LevelText(ContrastLevel::AA), "AA");
    EXPECT_EQ(LevelText(ContrastLevel::Below), "ниже AA");
}

TEST(Contrast, LuminanceEnds) {
    EXPECT_EQ(RelativeLuminance(0), 0.0);
    EXPECT_NEAR(RelativeLuminance(kMaxColor), 1.0, 1e-12);
    // Green weighs most, blue least.
    EXPECT_GT(RelativeLuminance(Web(0x00FF00)), RelativeLuminance(Web(0xFF0000)));
    EXPECT_GT(RelativeLuminance(Web(0xFF0000)), RelativeLuminance(Web(0x0000FF)));
    // The linear part at the bottom of the curve: 10/255 / 12.92 weighted by red's 0.2126.
    EXPECT_NEAR(RelativeLuminance(Web(0x0A0000)), 0.2126 * 10 / 255.0 / 12.92, 1e-12);
}

TEST(Contrast, ApcaReferenceValuesAreSigned) {
    struct Case {
        unsigned text, back;
        double lc;
    };
    const Case cases[] = {
        {0x888, 0xFFF, 63.056},  {0xFFF, 0x888, -68.541}, {0x000, 0xAAA, 58.146},
        {0xAAA, 0x000, -56.241}, {0x123, 0xDEF, 91.668},  {0xDEF, 0x123, -93.068},
        {0x123, 0x444, 8.323},   {0x777, 0x777, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ApcaContrast(Short(c.text), Short(c.back)), c.lc, 0.001)
            << std::hex << c.text << " on " << c.back;
    }
    // Too little difference to read: clipped to 0 rather than a small number.
    EXPECT_EQ(ApcaContrast(Web(0x777777), Web(0x7A7A7A)), 0.0);
}

TEST(Contrast, LargeTextFollowsSizeAndWeight) {
    struct Case {
        double points;
        bool bold, large;
    };
    const Case cases[] = {
        {9.75, false, false}, {17, false, false}, {17.99, false, false},
        {18, false, true},    {72, false, true},  {13, true, false},
        {13.99, true, false}, {14, true, true},   {14, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLargeText(c.points, c.bold), c.large) << c.points << " bold " << c.bold;
    EXPECT_EQ(RequiredRatio(ContrastLevel::AA, false), 4.5);
    EXPECT_EQ(RequiredRatio(ContrastLevel::AA, true), 3.0);
    EXPECT_EQ(RequiredRatio(ContrastLevel::AAA, false), 7.0);
    EXPECT_EQ(RequiredRatio(ContrastLevel::AAA, true), 4.5);
}

// Whatever the pair: a found colour reaches the goal, no brightness nearer the start reaches it
// (either way), and a colour that is not found is nowhere on the axis.
void ExpectNearest(ColorValue moving, ColorValue other, bool large) {
    SCOPED_TRACE(std::to_string(moving) + " against " + std::to_string(other) +
                 (large ? " large" : ""));
    const ContrastFit fit = NearestPassing(SlidersOf(moving), other, large);
    const ContrastLevel now = LevelOf(ContrastRatio(moving, other), large);
    if (now == ContrastLevel::AAA) {
        EXPECT_EQ(fit.outcome, ContrastFit::AlreadyThere);
        EXPECT_EQ(fit.color, moving);
        return;
    }
    EXPECT_EQ(fit.goal, now == ContrastLevel::Below ? ContrastLevel::AA : ContrastLevel::AAA);
    const double goal = RequiredRatio(fit.goal, large);
    const int reach = fit.outcome == ContrastFit::Found ? std::abs(fit.brightness) : 256;
    for (int d = 1; d < reach; ++d) {
        ASSERT_LT(ContrastRatio(Brightened(moving, d), other), goal) << "darker by " << d;
        ASSERT_LT(ContrastRatio(Brightened(moving, -d), other), goal) << "lighter by " << d;
    }
    if (fit.outcome != ContrastFit::Found) {
        EXPECT_EQ(fit.outcome, ContrastFit::NoneOnAxis);
        return;
    }
    EXPECT_EQ(fit.color, Brightened(moving, fit.brightness));
    EXPECT_EQ(fit.sliderValues, SlidersOf(fit.color));
    EXPECT_GE(ContrastRatio(fit.color, other), goal);
}

TEST(ContrastFit, ReachesExactlyTheThresholdsSide) {
    // 777777 on white fails AA by a hair: the first darker colour passes (one step darker still
    // rounds to 777777), nothing nearer does.
    const ContrastFit fit = NearestPassing(SlidersOf(Web(0x777777)), Web(0xFFFFFF), false);
    EXPECT_EQ(fit.outcome, ContrastFit::Found);
    EXPECT_EQ(fit.goal, ContrastLevel::AA);
    EXPECT_EQ(fit.brightness, 2);
    EXPECT_EQ(Brightened(Web(0x777777), 1), Web(0x777777));
    EXPECT_EQ(fit.color, Web(0x767676));
    struct Case {
        unsigned moving, other;
        bool large;
    };
    const Case cases[] = {
        {0x777777, 0xFFFFFF, false}, {0x767676, 0xFFFFFF, false},  // AA, so AAA is the goal
        {0xFF7F50, 0x000000, false}, {0x000000, 0xFF7F50, false},  // coral both ways
        {0xFF7F50, 0xFFFFFF, true},  {0x959595, 0xFFFFFF, true},  {0x336699, 0x224466, false},
        {0x808080, 0x808080, false},  // the same colour: only moving away helps
        {0x000000, 0x777777, false},  // AA, but AAA is out of reach on the axis
    };
    for (const Case& c : cases) ExpectNearest(Web(c.moving), Web(c.other), c.large);
    // A spread of pairs, large and normal.
    unsigned seed = 12345;
    for (int k = 0; k < 200; ++k) {
        seed = seed * 1103515245 + 12345;
        const unsigned a = seed >> 8;
        seed = seed * 1103515245 + 12345;
        ExpectNearest(Web(a & 0xFFFFFF), Web((seed >> 8) & 0xFFFFFF), k % 2 == 0);
    }
}

TEST(ContrastFit, AlreadyAAAOrOutOfReach) {
    const ContrastFit best = NearestPassing(SlidersOf(0), Web(0xFFFFFF), false);
    EXPECT_EQ(best.outcome, ContrastFit::AlreadyThere);
    EXPECT_EQ(best.goal, ContrastLevel::AAA);
    EXPECT_EQ(best.color, 0);
    // Black on mid grey reaches AA (4.68); no brightness of it reaches 7 against that grey.
    const ContrastFit none = NearestPassing(SlidersOf(0), Web(0x777777), false);
    EXPECT_EQ(none.outcome, ContrastFit::NoneOnAxis);
    EXPECT_EQ(none.goal, ContrastLevel::AAA);
    EXPECT_EQ(none.color, 0);
}

}  // namespace
