/*
 * Turns typed text into a number and rounds it into fixed-width integers. ReadNumber drops every
 * blank and tab, then either builds an "&H" hexadecimal run digit by digit or finds the longest
 * decimal prefix and hands only that prefix to strtod_l. ToInt32 and ToInt16 share one rounding
 * and clamping template.
 */
#include "ReadNumber.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strtod in the "C" locale, so the point is the separator whatever the user's locale says.
double ParseDecimal(const std::string& number) {
    // The locale is made once, on the first call, and kept for the rest of the process.
    static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, c_locale);
}

template <typename Int>
Int RoundClamped(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);  // default mode: halves to even
    // The bounds are compared as doubles: 3e9 clamps to 2147483647, and infinities clamp the same
    // way.
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(rounded);
}

}  // namespace

double ReadNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (!IsBlank(c)) s.push_back(c);
    }

    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int d = HexDigit(s[i]);
            if (d < 0) break;
            // For "&HFF": 0*16+15 gives 15, then 15*16+15 gives 255; "&h1G" stops at G and gives
            // 1.
            value = value * 16 + d;
        }
        return value;
    }

    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    // A sign or a point alone, as in "-.", has no digits and gives 0.
    if (digits == 0) return 0;
    std::size_t end = i;
    // An E with no digits after it, as in "12e", is left off, so strtod sees "12".
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            end = j;
        }
    }
    return ParseDecimal(s.substr(0, end));
}

std::int32_t ToInt32(double value) {
    return RoundClamped<std::int32_t>(value);
}

std::int16_t ToInt16(double value) {
    return RoundClamped<std::int16_t>(value);
}
