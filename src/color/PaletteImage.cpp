#include "PaletteImage.h"

#include <algorithm>

namespace PaletteImage {
namespace {

constexpr std::size_t kColumns = kSampleColumns.size();
constexpr std::size_t kRows = kSampleRows.size();

// One line per sample column, RRGGBB, top to bottom.
// clang-format off
constexpr std::array<std::array<int, kRows>, kColumns> kSamples{{
    {0xFEF2ED, 0xFBBBA3, 0xF68D6D, 0xF15D3E, 0xEE2C24, 0xC9211D, 0x9A140B, 0x6F0300, 0x310000, 0x0F0000},
    {0xFFF6EE, 0xFCCEAB, 0xFAAA76, 0xF78944, 0xF17023, 0xCF601B, 0x9D470A, 0x712E00, 0x320A00, 0x0F0200},
    {0xFFF9F0, 0xFFE0B3, 0xFFCB81, 0xFDB74C, 0xF8A71C, 0xD48F16, 0xA26C04, 0x734B00, 0x321E00, 0x110900},
    {0xFFFCF3, 0xFFF3BC, 0xFFEB8A, 0xFFE44E, 0xFCDF07, 0xDBBF03, 0xA69100, 0x766700, 0x332C00, 0x0F0D00},
    {0xFCFCF4, 0xF0F3BE, 0xE4EB8F, 0xDBE359, 0xD1DD28, 0xB0BC23, 0x859013, 0x5C6602, 0x252D00, 0x0C0E00},
    {0xF8FBF3, 0xD8EABE, 0xBDDB90, 0xA0CF62, 0x89C540, 0x73A936, 0x538125, 0x365C11, 0x0A2800, 0x020C00},
    {0xF4F9F3, 0xC0E0BD, 0x91CD91, 0x5DBC67, 0x1CB14C, 0x109841, 0x097632, 0x01541B, 0x002401, 0x000C00},
    {0xF1F9F5, 0xAEDCC3, 0x70C59D, 0x12B37A, 0x00A65F, 0x009053, 0x00703E, 0x005028, 0x00230A, 0x000B02},
    {0xF0F9F7, 0xADDDD5, 0x6BC8BB, 0x01B4A1, 0x00A891, 0x00917C, 0x00705E, 0x005143, 0x00231B, 0x000C08},
    {0xF0F9FA, 0xA8DEE7, 0x60C8D8, 0x01B7CA, 0x00ABC0, 0x0093A5, 0x007281, 0x00525C, 0x002429, 0x000C0D},
    {0xF1FAFE, 0xA7DDF6, 0x57C7F2, 0x01B5EC, 0x00A9E7, 0x0091C9, 0x00719C, 0x004F71, 0x002133, 0x000A10},
    {0xF1F7FC, 0xAACDEB, 0x67ADE0, 0x0E96D5, 0x0085CC, 0x0073B1, 0x005889, 0x003B62, 0x00142B, 0x00050E},
    {0xF2F5FB, 0xACBDE0, 0x7195CE, 0x3076BC, 0x0263B1, 0x005499, 0x003E76, 0x002554, 0x000524, 0x00010B},
    {0xF2F2F9, 0xABADD6, 0x7A7DBC, 0x4D58A6, 0x243D98, 0x1E3184, 0x131D65, 0x010748, 0x00011B, 0x000008},
    {0xF4F1F8, 0xBBADD3, 0x927AB7, 0x734F9F, 0x582F91, 0x4D227C, 0x390D60, 0x250044, 0x02001A, 0x000007},
    {0xF7F2F8, 0xD1B2D3, 0xB581B9, 0xA152A0, 0x91298F, 0x7C1A7A, 0x60025E, 0x430040, 0x190019, 0x070007},
    {0xFBF4F9, 0xE6B9D4, 0xD988B9, 0xCE56A0, 0xC61A8C, 0xAA0B78, 0x83005A, 0x5E003F, 0x280017, 0x0D0007},
    {0xFEF5F7, 0xF8BDCC, 0xF28DAE, 0xF05992, 0xEB0A7D, 0xC8006B, 0x9B0050, 0x6F0035, 0x330010, 0x100004},
    {0xFEF4F4, 0xF9BBBE, 0xF38D97, 0xF05977, 0xEC1461, 0xC90952, 0x9A003C, 0x6F0024, 0x320004, 0x0F0001},
    {0xFEF5F1, 0xF9BCB1, 0xF48C81, 0xF2585C, 0xEC1E43, 0xC81538, 0x9A0125, 0x6E000E, 0x320000, 0x100000},
    {0xFEF5F1, 0xFBBCA5, 0xF68B6F, 0xF15842, 0xED2126, 0xC9181E, 0x99090E, 0x6E0000, 0x320000, 0x0F0000},
}};
// clang-format on

// The level of one channel (shift 16 red, 8 green, 0 blue) of an RRGGBB sample.
constexpr int Channel(int rrggbb, int shift) {
    return (rrggbb >> shift) & 0xFF;
}

constexpr ColorValue Compose(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// The last sample index whose position is at or before p, kept one short of the end so that
// there is always a next sample to interpolate toward.
template <std::size_t N>
constexpr std::size_t SegmentOf(const std::array<int, N>& positions, int p) {
    const auto it = std::upper_bound(positions.begin(), positions.end(), p);
    return std::clamp<std::size_t>(static_cast<std::size_t>(it - positions.begin()), 1, N - 1) - 1;
}

// numerator / denominator rounded to the nearest integer, halves to the even neighbour. Both
// are non-negative, so the arithmetic is exact.
constexpr int RoundedQuotient(int numerator, int denominator) {
    const int q = numerator / denominator;
    const int twice = 2 * (numerator % denominator);
    const bool up = twice > denominator || (twice == denominator && q % 2 != 0);
    return q + (up ? 1 : 0);
}

// Bilinear interpolation between the samples, white above them and black below.
consteval std::array<ColorValue, kWidth * kHeight> Interpolate() {
    std::array<ColorValue, kWidth * kHeight> pixels{};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ColorValue& pixel = pixels[static_cast<std::size_t>(y * kWidth + x)];
            if (y < kSampleRows.front() || y > kSampleRows.back()) {
                pixel = y < kSampleRows.front() ? kMaxColor : 0;
                continue;
            }
            const std::size_t i = SegmentOf(kSampleColumns, x);
            const std::size_t j = SegmentOf(kSampleRows, y);
            const int dx = kSampleColumns[i + 1] - kSampleColumns[i];
            const int dy = kSampleRows[j + 1] - kSampleRows[j];
            const int u = x - kSampleColumns[i];
            const int v = y - kSampleRows[j];
            // The weights of the four surrounding samples, all over dx * dy.
            const int w00 = (dx - u) * (dy - v), w10 = u * (dy - v);
            const int w01 = (dx - u) * v, w11 = u * v;
            const int s00 = kSamples[i][j], s10 = kSamples[i + 1][j];
            const int s01 = kSamples[i][j + 1], s11 = kSamples[i + 1][j + 1];
            int levels[3] = {};
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const int sum = w00 * Channel(s00, shift) + w10 * Channel(s10, shift) +
                                w01 * Channel(s01, shift) + w11 * Channel(s11, shift);
                levels[c] = RoundedQuotient(sum, dx * dy);
            }
            pixel = Compose(levels[0], levels[1], levels[2]);
        }
    }
    return pixels;
}

// Worked out by the compiler: the program starts with the picture ready.
constexpr std::array<ColorValue, kWidth* kHeight> kPixels = Interpolate();

}  // namespace

ColorValue Sample(int column, int row) {
    const int rrggbb = kSamples[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    return Compose(Channel(rrggbb, 16), Channel(rrggbb, 8), Channel(rrggbb, 0));
}

std::span<const ColorValue> Pixels() {
    return kPixels;
}

}  // namespace PaletteImage
