// Field order of every DTC message the test server writes, and the writer of its keyed and compact forms.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dtc_server/scenario.h"

namespace dtc_test {

struct MessageLayout {
    int type;
    std::string_view name;
    std::span<const std::string_view> fields;  // compact position i holds fields[i]
};

// The layout of a message type, or null when the server has none for it (such messages go out keyed).
const MessageLayout* find_layout(int type);

// One bare JSON text (no NUL: the peer parses exactly what it receives) for a message object that holds
// "Type". Keyed: "Type" first, then the layout's fields in their order, then any other members. Compact:
// "Type" and the "F" array of the layout's fields, null where the message has none; other members are
// dropped, and a type without a layout goes out keyed.
std::string write_message(const Json& message, ReplyForm form);

}  // namespace dtc_test
