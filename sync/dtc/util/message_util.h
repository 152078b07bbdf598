// The reader of received DTC texts: one JSON text becomes the record its "Type" selects.
#pragma once

#include "dtc/message_types/record.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace dtc {

// The key of the message type number in every received object.
inline constexpr std::string_view TYPE = "Type";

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
