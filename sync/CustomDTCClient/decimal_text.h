// Fixed-decimal texts and rounding of reals, taken from the exact binary value, ties to even.
#pragma once

#include <string>

namespace custom_dtc_client {

// `value` with exactly `decimals` digits after the point: the exact value of
// the double rounded to the nearest multiple of 10^-decimals, ties to even
// (0.125 with 2 decimals is "0.12"). A negative value keeps its minus sign
// also when it rounds to zero, and so does -0.0; values that are not finite
// are "inf", "-inf" and "nan".
std::string fixed_decimals_text(double value, int decimals);

// The double nearest to `value` rounded to `decimals` decimals by the rule
// above: 2.675 (held as 2.67499999...) gives 2.67. Not finite values stay.
double round_decimals(double value, int decimals);

}  // namespace custom_dtc_client
