// The base of every DTC message record: its attribute map and its JSON text.
#pragma once

#include "lib/json_text.h"

#include <string>
#include <string_view>

namespace lib {

// The member masked in log texts, and its mask.
inline constexpr std::string_view PASSWORD = "Password";
inline constexpr std::string_view STARS = "********";

// Switches of to_JSON. `logging` masks a top-level "Password"; it is on by
// default so that only a text asked for the wire carries the password in clear.
struct JsonOptions {
    bool pretty = false;
    bool logging = true;
};

class BaseMessageType {
public:
    virtual ~BaseMessageType() = default;

    // The record's JSON text: keyed form, absent members left out at every
    // depth, keys sorted by code point, ASCII only.
    std::string to_JSON(JsonOptions options = {}) const { return write_text(options); }

    virtual std::string get_message_type_name() const = 0;

    // The attribute map: "Type" first, then the fields in declared order,
    // absent fields as null.
    virtual OrderedJson attributes() const = 0;

    // What reading the default to_JSON text back gives: no member for an
    // absent value, a top-level "Password" masked when `logging` is on.
    virtual Json keyed_map(bool logging = true) const;

protected:
    BaseMessageType() = default;
    BaseMessageType(const BaseMessageType&) = default;
    BaseMessageType& operator=(const BaseMessageType&) = default;

    virtual std::string write_text(JsonOptions options) const;
};

// A record as a value inside another record: the object of its attribute map.
Json record_value(const BaseMessageType& record);

// Removes null members from every object at every depth; array elements stay.
Json without_null_members(const Json& value);

}  // namespace lib
