/*
 * Checks the 240 × 82 palette image returned by PaletteImage::Pixels, stored row by row. The tests
 * check its size and that every sample sits at its grid point. They also check chosen pixel
 * colours, the white bands at the top and black bands at the bottom, how far neighbouring pixels
 * may differ, and that each pixel between samples stays inside the range of its four surrounding
 * samples. The fixture reads the image once into a shared span, and every test reads through At.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "PaletteImage.h"

namespace {

using PaletteImage::kHeight;
using PaletteImage::kSampleColumns;
using PaletteImage::kSampleRows;
using PaletteImage::kWidth;

// Takes a colour written in web order and rebuilds it through ComposeColor, because a ColorValue
// keeps red in its lowest byte.
ColorValue Rgb(int rrggbb) {
    return ComposeColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

class PaletteTest : public testing::Test {
  protected:
    // Row-major index with no bounds check, so x must lie in [0, kWidth) and y in [0, kHeight).
    // For example, (239, 2) reads index 2 * 240 + 239 = 719.
    static ColorValue At(int x, int y) { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
    static int Level(ColorValue c, int channel) {
        return channel == 0 ? GetRed(c) : channel == 1 ? GetGreen(c) : GetBlue(c);
    }
    // A static inline member, initialised once and shared by every test of the fixture.
    static inline const std::span<const ColorValue> pixels_ = PaletteImage::Pixels();
};

TEST_F(PaletteTest, HasTheSizeOfTheArea) {
    // 240 × 82 = 19680 pixels, one per point of the area.
    EXPECT_EQ(pixels_.size(), static_cast<std::size_t>(240 * 82));
}

TEST_F(PaletteTest, ReproducesEverySampleAtItsPoint) {
    // Sample(i, j) takes the sample indices, and the pixel is read at the coordinates those
    // indices name.
    for (std::size_t i = 0; i < kSampleColumns.size(); ++i) {
        for (std::size_t j = 0; j < kSampleRows.size(); ++j) {
            EXPECT_EQ(At(kSampleColumns[i], kSampleRows[j]),
                      PaletteImage::Sample(static_cast<int>(i), static_cast<int>(j)))
                << kSampleColumns[i] << "," << kSampleRows[j];
        }
    }
}

TEST_F(PaletteTest, StrongestColoursAndCorners) {
    struct Case {
        int x, y, rrggbb;
    };
    // Row 38 carries the strongest hues at the listed columns. Rows 2 and 78 check the colours
    // near the top and bottom corners.
    const Case cases[] = {
        {0, 38, 0xEE2C24},
        {36, 38, 0xFCDF07},
        {72, 38, 0x1CB14C},
        {120, 38, 0x00A9E7},
        {144, 38, 0x0263B1},
        {204, 38, 0xEB0A7D},
        {0, 2, 0xFEF2ED},
        {239, 2, 0xFEF5F1},
        {0, 78, 0x0F0000},
        {239, 78, 0x0F0000},
        {84, 30, 0x12B37A},
        // Half-way between two samples: halves go to the even level (FE.8 -> FE, ED.8 -> EE).
        {6, 2, 0xFEF4EE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.x, c.y), Rgb(c.rrggbb)) << c.x << "," << c.y;
    }
}

TEST_F(PaletteTest, WhiteOnTopBlackAtTheBottom) {
    // Rows 0 and 1 are pure white and rows 79 to 81 pure black in every column. The loop after
    // this one makes sure neither colour appears in rows 2 to 78.
    for (int x = 0; x < kWidth; ++x) {
        for (int y : {0, 1}) EXPECT_EQ(At(x, y), 0xFFFFFF) << x << "," << y;
        for (int y : {79, 80, 81}) EXPECT_EQ(At(x, y), 0) << x << "," << y;
    }
    for (int y = 2; y <= 78; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_NE(At(x, y), 0xFFFFFF);
            ASSERT_NE(At(x, y), 0);
        }
    }
}

TEST_F(PaletteTest, NeighboursStayClose) {
    // These track the largest change in any single channel between horizontal and between vertical
    // neighbours across the whole image.
    int alongRow = 0, downColumn = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                if (x + 1 < kWidth) {
                    alongRow =
                        std::max(alongRow, std::abs(Level(At(x, y), c) - Level(At(x + 1, y), c)));
                }
                if (y + 1 < kHeight) {
                    downColumn =
                        std::max(downColumn, std::abs(Level(At(x, y), c) - Level(At(x, y + 1), c)));
                }
            }
        }
    }
    EXPECT_LE(alongRow, 13);
    EXPECT_LE(downColumn, 18);
}

// Between samples every level lies within the four surrounding samples: a wrong segment or
// weight would step outside them.
TEST_F(PaletteTest, StaysWithinTheSurroundingSamples) {
    // Stopping one short of the end keeps i + 1 and j + 1 valid indices for the far corners.
    for (std::size_t i = 0; i + 1 < kSampleColumns.size(); ++i) {
        for (std::size_t j = 0; j + 1 < kSampleRows.size(); ++j) {
            ColorValue corners[4];
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the next column and bit 1 the next row, so k = 0 to 3 gives (i,
                // j), (i + 1, j), (i, j + 1) and (i + 1, j + 1).
                corners[k] = PaletteImage::Sample(static_cast<int>(i + (k & 1)),
                                                  static_cast<int>(j + (k >> 1)));
            }
            // Both ends are inclusive, so pixels on a shared sample line are checked from both
            // neighbouring cells.
            for (int y = kSampleRows[j]; y <= kSampleRows[j + 1]; ++y) {
                for (int x = kSampleColumns[i]; x <= kSampleColumns[i + 1]; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        // Starting at the opposite ends of 0 to 255 lets the first corner set both
                        // bounds.
                        int lo = 255, hi = 0;
                        for (ColorValue corner : corners) {
                            lo = std::min(lo, Level(corner, c));
                            hi = std::max(hi, Level(corner, c));
                        }
                        const int v = Level(At(x, y), c);
                        ASSERT_TRUE(v >= lo && v <= hi) << x << "," << y << " channel " << c;
                    }
                }
            }
        }
    }
}

}  // namespace
