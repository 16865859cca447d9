#include "Brightness.h"

#include <cmath>

BrightnessBase TakeBrightnessBase(const std::array<int, 3>& sliderValues) {
    BrightnessBase b;
    for (int i = 0; i < 3; ++i) {
        const double base = sliderValues[i];
        b.Base[i] = static_cast<float>(base);
        b.Lighten[i] = static_cast<float>((base + 255) / 255);
        b.Darken[i] = static_cast<float>(base / 255);
    }
    return b;
}

int BrightenedSliderValue(const BrightnessBase& base, int i, int v) {
    // The product and the sum are formed in double precision from the stored single-precision
    // numbers; the nearest integer, halves to even, is the slider value.
    const double b = base.Base[i];
    double s;
    if (v > 0) {
        const double product = static_cast<double>(base.Darken[i]) * v;
        s = b - product;
    } else {
        const double product = static_cast<double>(base.Lighten[i]) * v;
        s = product + b;
    }
    return static_cast<int>(std::nearbyint(s));
}
