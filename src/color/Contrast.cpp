/*
 * Computes the WCAG 2.x luminance and contrast ratio and the APCA Lc from per-level tables built
 * once on first use, turns those numbers into display text, and searches the brightness axis for
 * the nearest colour that reaches a WCAG level. LevelOf and NearestPassing share RequiredRatio's
 * thresholds. NearestPassing uses the brightness slider's own arithmetic, TakeBrightnessBase and
 * then BrightenedSliderValue, and turns slider values back into colours through ColorOfSliders.
 */
#include "Contrast.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "Brightness.h"

namespace {

// Per-level tables, so that a refresh pays three look-ups per colour and no power function.
struct LevelTables {
    std::array<double, 256> wcag{};  // the sRGB transfer undone, piecewise
    std::array<double, 256> apca{};  // APCA's simple 2.4 exponent
    LevelTables() {
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            // The curve is linear below 0.04045: level 10 gives 10 / 255 / 12.92 ≈ 0.00304.
            wcag[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            apca[v] = std::pow(c, 2.4);
        }
    }
};

const LevelTables& Tables() {
    // A function-local static, so both tables are filled on the first call and that initialisation
    // is thread-safe.
    static const LevelTables tables;
    return tables;
}

double ApcaLuminance(ColorValue color) {
    const LevelTables& t = Tables();
    return 0.2126729 * t.apca[GetRed(color)] + 0.7151522 * t.apca[GetGreen(color)] +
           0.0721750 * t.apca[GetBlue(color)];
}

// Near-black luminances are lifted a little, as the eye sees them in flare.
double SoftClampBlack(double y) {
    constexpr double kBlackThreshold = 0.022;
    constexpr double kBlackClamp = 1.414;
    // Only a y below 0.022 is lifted, by (0.022 − y)^1.414: pure black becomes about 0.0045.
    return y > kBlackThreshold ? y : y + std::pow(kBlackThreshold - y, kBlackClamp);
}

ColorValue ColorOfSliders(const std::array<int, 3>& s) {
    // Slider values are minus the levels, so negating them restores the levels: sliders (−255, 0,
    // −16) give red 255, green 0, blue 16.
    return ComposeColor(-s[0], -s[1], -s[2]);
}

}  // namespace

double RelativeLuminance(ColorValue color) {
    const LevelTables& t = Tables();
    return 0.2126 * t.wcag[GetRed(color)] + 0.7152 * t.wcag[GetGreen(color)] +
           0.0722 * t.wcag[GetBlue(color)];
}

double ContrastRatio(ColorValue a, ColorValue b) {
    double la = RelativeLuminance(a);
    double lb = RelativeLuminance(b);
    // Ordering by luminance makes the result the same either way round; white and black give 1.05
    // / 0.05 = 21.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

bool IsLargeText(double points, bool bold) {
    return points >= 18 || (bold && points >= 14);
}

double RequiredRatio(ContrastLevel level, bool large) {
    switch (level) {
        case ContrastLevel::AA:
            return large ? 3.0 : 4.5;
        case ContrastLevel::AAA:
            return large ? 4.5 : 7.0;
        case ContrastLevel::Below:
            break;
    }
    return 1.0;
}

ContrastLevel LevelOf(double ratio, bool large) {
    // Levels are checked from the top down, so the first threshold met is the answer: ratio 5 on
    // normal text misses 7 and passes 4.5, giving AA.
    if (ratio >= RequiredRatio(ContrastLevel::AAA, large)) return ContrastLevel::AAA;
    if (ratio >= RequiredRatio(ContrastLevel::AA, large)) return ContrastLevel::AA;
    return ContrastLevel::Below;
}

double ApcaContrast(ColorValue text, ColorValue background) {
    const double textY = SoftClampBlack(ApcaLuminance(text));
    const double backY = SoftClampBlack(ApcaLuminance(background));
    constexpr double kScale = 1.14;
    constexpr double kOffset = 0.027;
    constexpr double kLowClip = 0.1;
    // Luminances within 0.0005 of each other count as equal and give Lc 0.
    if (std::fabs(backY - textY) < 0.0005) return 0;
    if (backY > textY) {  // dark text on a light background
        const double sapc = (std::pow(backY, 0.56) - std::pow(textY, 0.57)) * kScale;
        // Black text on white: 1 − 0.0045^0.57 ≈ 0.954, times 1.14 ≈ 1.088, minus 0.027, times 100
        // ≈ 106.1.
        return sapc < kLowClip ? 0 : (sapc - kOffset) * 100;
    }
    const double sapc = (std::pow(backY, 0.65) - std::pow(textY, 0.62)) * kScale;
    // For light text on a dark background sapc is negative, so the clip and the offset are
    // mirrored.
    return sapc > -kLowClip ? 0 : (sapc + kOffset) * 100;
}

std::string RatioText(double ratio) {
    // floor cuts downward: 4.4999 becomes 449 hundredths and reads "4.49 : 1".
    const long hundredths = static_cast<long>(std::floor(ratio * 100));
    std::string text = std::to_string(hundredths / 100);
    const long fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        // The second digit is written only when it is not zero: 450 hundredths reads "4.5".
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text + " : 1";
}

std::string LcText(double lc) {
    // lround rounds halves away from zero. The sign comes from the rounded value, so −0.04 prints
    // "0.0" with no minus.
    const long tenths = std::lround(lc * 10);
    std::string text = tenths < 0 ? "\u2212" : "";
    const long size = std::labs(tenths);
    text += std::to_string(size / 10);
    text += '.';
    text += static_cast<char>('0' + size % 10);
    return text;
}

std::string LevelText(ContrastLevel level) {
    switch (level) {
        case ContrastLevel::AAA:
            return "AAA";
        case ContrastLevel::AA:
            return "AA";
        case ContrastLevel::Below:
            break;
    }
    return "ниже AA";
}

ContrastFit NearestPassing(const std::array<int, 3>& sliderValues, ColorValue other, bool large) {
    ContrastFit fit;
    const ColorValue start = ColorOfSliders(sliderValues);
    const ContrastLevel now = LevelOf(ContrastRatio(start, other), large);
    // The goal is always one level above where the pair stands now.
    fit.goal = now == ContrastLevel::Below ? ContrastLevel::AA : ContrastLevel::AAA;
    fit.sliderValues = sliderValues;
    fit.color = start;
    if (now == ContrastLevel::AAA) {
        fit.outcome = ContrastFit::AlreadyThere;
        return fit;
    }
    const double goal = RequiredRatio(fit.goal, large);
    const BrightnessBase base = TakeBrightnessBase(sliderValues);
    double best = 0;
    // Outward from the colour one brightness step at a time, both ways at each distance; of two
    // colours at the same distance the one with more contrast wins.
    for (int distance = 1; distance <= 255 && fit.outcome != ContrastFit::Found; ++distance) {
        for (const int v : {-distance, distance}) {
            std::array<int, 3> s{};
            // Every slider moves by the same v from the noted base: v −255 puts each slider at
            // −255 (white), and v 255 puts each at 0 (black).
            for (int i = 0; i < 3; ++i) s[i] = BrightenedSliderValue(base, i, v);
            const ColorValue color = ColorOfSliders(s);
            const double ratio = ContrastRatio(color, other);
            if (ratio < goal || ratio <= best) continue;
            best = ratio;
            fit.outcome = ContrastFit::Found;
            fit.brightness = v;
            fit.sliderValues = s;
            fit.color = color;
        }
    }
    // When no distance up to 255 reaches the goal, the outcome stays NoneOnAxis, with the starting
    // sliders and colour.
    return fit;
}
