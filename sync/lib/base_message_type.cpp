/*
 * Turns a record's attribute map into JSON, as a value in keyed_map and as text in write_text,
 * both starting from record_value and masking a top-level password when logging.
 */
#include "lib/base_message_type.h"

namespace lib {

Json without_null_members(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!it.value().is_null()) out[it.key()] = without_null_members(it.value());
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        // Null elements stay, so positions hold: [1, null, {"a": null}] becomes [1, null, {}].
        for (const auto& element : value) out.push_back(without_null_members(element));
        return out;
    }
    return value;
}

Json record_value(const BaseMessageType& record) {
    // Re-keying the ordered map into a sorted one; the writer drops the nulls.
    return Json(record.attributes());
}

Json BaseMessageType::keyed_map(bool logging) const {
    Json map = without_null_members(record_value(*this));
    if (logging && map.contains(PASSWORD)) map[std::string(PASSWORD)] = std::string(STARS);
    return map;
}

std::string BaseMessageType::write_text(JsonOptions options) const {
    Json map = record_value(*this);
    // The map still holds its nulls here, unlike in keyed_map; without the null test an absent
    // password would be written as stars.
    if (options.logging && map.contains(PASSWORD) && !map[std::string(PASSWORD)].is_null())
        map[std::string(PASSWORD)] = std::string(STARS);
    return write_json(map, record_form(options.pretty));
}

}  // namespace lib
