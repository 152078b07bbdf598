/*
 * Names a message after its map's "Type" and writes the map as text.
 */
#include "CustomDTCClient/my_generic_message.h"

#include <utility>

namespace custom_dtc_client {

MyGenericMessage::MyGenericMessage(lib::OrderedJson map) : d(std::move(map)) {}

std::string MyGenericMessage::get_message_type_name() const {
    const auto found = d.is_object() ? d.find("Type") : d.end();
    if (found == d.end() || found->is_null()) return "CustomType_None";
    // dump() would put quotes round a string, so text is appended as it is; a number 10100 gives
    // CustomType_10100.
    if (found->is_string()) return "CustomType_" + found->get<std::string>();
    return "CustomType_" + found->dump();
}

std::string MyGenericMessage::write_text(lib::JsonOptions options) const {
    return lib::write_json(d, lib::ordered_form(options.pretty));
}

}  // namespace custom_dtc_client
