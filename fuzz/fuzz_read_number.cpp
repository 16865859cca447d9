// ReadNumber against a slow reference written from the reading rules with a regular expression.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "ReadNumber.h"

namespace {

double Reference(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t') s.push_back(c);
    }
    static const std::regex hex("^&[Hh]([0-9A-Fa-f]*)");
    static const std::regex decimal("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([Ee][+-]?\\d+)?");
    std::smatch m;
    if (std::regex_search(s, m, hex)) {
        long double value = 0;
        for (char c : m[1].str()) value = value * 16 + std::stoi(std::string(1, c), nullptr, 16);
        return static_cast<double>(value);
    }
    if (!std::regex_search(s, m, decimal)) return 0;
    std::string number = m[0].str();
    const bool negative = number[0] == '-';
    if (number[0] == '+') number.erase(0, 1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: an infinity or a zero of the number's sign.
        const auto e = number.find_first_of("Ee");
        const bool tiny = e != std::string::npos && number[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        return negative ? -value : value;
    }
    return value;
}

bool Same(double a, double b) {
    if (std::isinf(a) || std::isinf(b) || a == 0 || b == 0) return a == b;
    return std::fabs(a - b) <= 1e-12 * std::fabs(b);  // the hex reference adds in long double
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double got = ReadNumber(text);
    if (std::isnan(got) || !Same(got, Reference(text))) std::abort();
    // The conversions never leave their range and never trap.
    const std::int32_t i32 = ToInt32(got);
    const std::int16_t i16 = ToInt16(got);
    if (std::isfinite(got) && std::fabs(got) < 1e9 && i32 != std::nearbyint(got)) std::abort();
    if (std::isfinite(got) && std::fabs(got) < 3e4 && i16 != std::nearbyint(got)) std::abort();
    return 0;
}
