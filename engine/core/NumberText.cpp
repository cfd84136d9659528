#include "engine/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace pa {

namespace {

// Finds the fewest significant digits that read back as v, then writes them the way to_chars
// would.
template <typename T> std::string Shortest(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[512]; // room for the whole-number form of the largest double
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        const T back = std::is_same_v<T, float> ? std::strtof(buf, nullptr)
                                                : static_cast<T>(std::strtod(buf, nullptr));
        if (back == v || digits >= std::numeric_limits<T>::max_digits10) break;
    }
    // buf is [-]d[.ddd]e(+|-)XX.
    const std::string text(buf);
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digitsOnly;
    for (const char c : mantissa)
        if (c != '.') digitsOnly += c;
    const int count = static_cast<int>(digitsOnly.size());
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: to_chars writes its exact digits, not the shortest ones padded.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(v)));
        fixed = buf;
    } else if (exponent >= 0) {
        fixed = digitsOnly.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digitsOnly.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digitsOnly;
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const std::string scientific = mantissa + (exponent < 0 ? "e-" : "e+") +
                                   (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace

std::string ShortestText(float v) {
    return Shortest(v);
}

std::string ShortestText(double v) {
    return Shortest(v);
}

bool ParseNumber(std::string_view text, double& v) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    v = std::strtod(copy.c_str(), &end);
    // A value too large, or too small to be anything but zero, is out of range; a subnormal one
    // is read as it is.
    if (errno == ERANGE && (v == 0.0 || std::isinf(v))) return false;
    return end == copy.c_str() + copy.size();
}

} // namespace pa
