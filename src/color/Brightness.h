// src/color — the toolkit-free core: colour values, number reading, the named colours, contrast.
// Пигмик — the brightness slider's arithmetic: every level moved toward white or black in
// proportion to the thumb's distance from the middle, always from the levels noted when the user
// took hold of the slider.
#pragma once

#include <array>

// The component sliders as they stood when the user took hold of the brightness slider, with the
// two factors derived from them. Stored in single precision; the moves are computed from these
// stored numbers, so the results depend on that precision.
struct BrightnessBase {
    std::array<float, 3> Base{};     // slider value, -255..0 (minus the level)
    std::array<float, 3> Lighten{};  // (Base + 255) / 255
    std::array<float, 3> Darken{};   // Base / 255
};

// Notes the red, green and blue slider values (each -255..0).
BrightnessBase TakeBrightnessBase(const std::array<int, 3>& sliderValues);

// The new value of component slider i (0 red, 1 green, 2 blue) for the brightness value v
// (-255..255; below 0 lightens, above 0 darkens). The result lies in -255..0.
int BrightenedSliderValue(const BrightnessBase& base, int i, int v);
