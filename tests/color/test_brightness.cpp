#include <gtest/gtest.h>

#include "Brightness.h"

namespace {

// The exact new level, rounded to the nearest integer: the thumb below the middle scales the
// level toward 0, above the middle moves it toward 255, in proportion to the distance.
int ExactLevel(int level, int v) {
    // Numerators over 255; none lies on a half, so rounding up from n + 1/2 is exact.
    const int numerator = v > 0 ? level * (255 - v) : level * 255 + (255 - level) * -v;
    return (2 * numerator + 255) / 510;
}

TEST(Brightness, EveryLevelAndEveryThumbPositionGivesTheExactRoundedLevel) {
    for (int level = 0; level <= 255; ++level) {
        // All three components hold the same level, each read from its own slot.
        const BrightnessBase base = TakeBrightnessBase({-level, -level, -level});
        for (int v = -255; v <= 255; ++v) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(BrightenedSliderValue(base, i, v), -ExactLevel(level, v))
                    << "level " << level << " v " << v << " component " << i;
            }
        }
    }
}

TEST(Brightness, ComponentsAreScaledEachFromItsOwnBase) {
    const BrightnessBase base = TakeBrightnessBase({-255, -127, -80});  // coral
    struct Case {
        int v;
        int red, green, blue;
    };
    const Case cases[] = {
        {0, -255, -127, -80},  {255, 0, 0, 0},          {-255, -255, -255, -255},
        {51, -204, -102, -64}, {-51, -255, -153, -115}, {128, -127, -63, -40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrightenedSliderValue(base, 0, c.v), c.red) << "v " << c.v;
        EXPECT_EQ(BrightenedSliderValue(base, 1, c.v), c.green) << "v " << c.v;
        EXPECT_EQ(BrightenedSliderValue(base, 2, c.v), c.blue) << "v " << c.v;
    }
}

TEST(Brightness, NamedCases) {
    struct Case {
        int level, v, expected;
    };
    const Case cases[] = {
        {100, 51, 80}, {100, -51, 131},  {100, 255, 0},  {100, -255, 255},
        {0, 200, 0},   {255, -200, 255}, {0, -128, 128}, {255, 128, 127},
    };
    for (const Case& c : cases) {
        const BrightnessBase base = TakeBrightnessBase({-c.level, 0, 0});
        EXPECT_EQ(BrightenedSliderValue(base, 0, c.v), -c.expected)
            << "level " << c.level << " v " << c.v;
    }
}

}  // namespace
