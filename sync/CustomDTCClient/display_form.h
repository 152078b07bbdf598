// The text of a list or map inside a log line: [a, b], {'key': value}, None, True and False.
#pragma once

#include "lib/json_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace custom_dtc_client {

// Members in the value's own order, texts (keys included) between single
// quotes (between double quotes when they hold a single quote and no double
// quote), reals as their shortest round-trip text (45720.0, 1e-05), null as
// None, booleans as True and False, ", " between items and ": " after keys.
std::string display_form(const lib::Json& value);
std::string display_form(const lib::OrderedJson& value);
std::string display_form(const std::vector<std::string>& texts);

// One text in the quotes of display_form: 'ACC1', "O'Neil", '\n' escaped.
std::string display_text(std::string_view text);

}  // namespace custom_dtc_client
