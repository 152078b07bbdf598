// The reader of received DTC texts: one JSON text becomes the record its "Type" selects.
#pragma once

#include "dtc/message_types/record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace dtc {

// The text is valid JSON but not an object.
class MessageTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object has no "Type".
class MissingKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The integer a received number stands for: integers as they are, reals
// only when finite, integral and within 64 bits (5 and 5.0 both give 5);
// nothing for texts, booleans, null and containers, so that a text never
// matches a number.
std::optional<std::int64_t> integral_value(const Json& value);

class MessageUtil {
public:
    // The record of the class that the text's "Type" selects, or null when
    // it selects none (143, a number that is no message type, a text, a
    // boolean). Throws lib::JsonParseError, MessageTypeError, MissingKeyError
    // or the class reader's RecordFormError; catches and logs nothing.
    static RecordPtr parse_incoming_message(std::string_view message_text);

    // The class a "Type" value selects, or null.
    static const RecordSpec* find_record_spec(const Json& type_value);

    // Every registered record class, in the order the rows are tested.
    static std::span<const RecordSpec& (*const)()> dispatch_table();
};

}  // namespace dtc
