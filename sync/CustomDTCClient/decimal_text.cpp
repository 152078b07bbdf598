/*
 * Rounds a double by printing it in fixed-point form and, for a numeric result, parsing that text
 * back. Both functions thus share one rounding rule and one limit on the decimals, which is
 * checked even for values that are not finite.
 */
#include "CustomDTCClient/decimal_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace custom_dtc_client {

namespace {

// DBL_MAX has 309 integer digits; the decimals are bounded by the callers.
constexpr int MAX_DECIMALS = 100;
// The longest text, a sign, 309 digits, a point and 100 decimals, takes 411 of these 420
// characters.
constexpr std::size_t BUFFER_SIZE = 320 + MAX_DECIMALS;

void check_decimals(int decimals) {
    if (decimals < 0 || decimals > MAX_DECIMALS)
        throw std::invalid_argument("decimals out of range: " + std::to_string(decimals));
}

}  // namespace

std::string fixed_decimals_text(double value, int decimals) {
    check_decimals(decimals);
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // std::to_chars with a precision is exact and rounds ties to even.
    char buf[BUFFER_SIZE];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) throw std::runtime_error("cannot write a real as fixed-point text");
    return std::string(buf, res.ptr);
}

double round_decimals(double value, int decimals) {
    check_decimals(decimals);
    if (!std::isfinite(value)) return value;
    // Scaling by a power of ten would add a rounding error of its own; the text does not. -0.001
    // with 2 decimals becomes "-0.00" and reads back as -0.0.
    const std::string text = fixed_decimals_text(value, decimals);
    double rounded = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), rounded);
    if (res.ec != std::errc{}) throw std::runtime_error("cannot read back a rounded real");
    return rounded;
}

}  // namespace custom_dtc_client
