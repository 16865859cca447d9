// Пигмик — how well a text colour stands out from its background: the WCAG 2.x contrast ratio
// with its AA and AAA levels, the APCA lightness contrast, and the nearest colour along the
// brightness axis that reaches a level.
#pragma once

#include <array>
#include <string>

#include "ColorValue.h"

// The WCAG 2.x relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(ColorValue color);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 to 21, the same in either order.
double ContrastRatio(ColorValue a, ColorValue b);

enum class ContrastLevel { Below, AA, AAA };

// Large text has lower thresholds: at least 18 points, or at least 14 points bold.
bool IsLargeText(double points, bool bold);

// The ratio a level asks for: AA 4.5 (large text 3), AAA 7 (large text 4.5); 1 for Below.
double RequiredRatio(ContrastLevel level, bool large);

// The highest level the ratio reaches. The unrounded ratio decides: 4.478 is below AA.
ContrastLevel LevelOf(double ratio, bool large);

// The APCA lightness contrast Lc of text on a background (APCA-W3 0.1.9, constants 0.0.98G-4g):
// positive for dark text on a light background, negative for light text on a dark one, 0 when
// the two are too close to tell apart.
double ApcaContrast(ColorValue text, ColorValue background);

// The ratio as "4.54 : 1", cut (never rounded up) to hundredths, without trailing zeros:
// "21 : 1", "4.5 : 1". A ratio that fails a level never reads as one that reaches it.
std::string RatioText(double ratio);

// Lc to a tenth, with a real minus sign: "71.6", "−107.9", "0.0".
std::string LcText(double lc);

// The level's name, "AA" or "AAA"; "ниже AA" below.
std::string LevelText(ContrastLevel level);

// The nearest colour on the brightness axis of a colour (the brightness slider's arithmetic,
// from the component slider values as they stand) whose ratio against `other` reaches the goal:
// AA, or AAA when the pair already reaches AA.
struct ContrastFit {
    enum Outcome { Found, AlreadyThere, NoneOnAxis };
    Outcome outcome = NoneOnAxis;
    ContrastLevel goal = ContrastLevel::AA;
    int brightness = 0;                 // the brightness value v that gets there, -255..255
    std::array<int, 3> sliderValues{};  // the component sliders there (minus the levels)
    ColorValue color = 0;               // the colour there
};
ContrastFit NearestPassing(const std::array<int, 3>& sliderValues, ColorValue other, bool large);
