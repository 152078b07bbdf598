#include "dtc_client/response.h"

namespace dtc_client {

bool json_truth(const lib::Json& value) {
    switch (value.type()) {
        case lib::Json::value_t::null:
            return false;
        case lib::Json::value_t::boolean:
            return value.get<bool>();
        case lib::Json::value_t::number_integer:
            return value.get<std::int64_t>() != 0;
        case lib::Json::value_t::number_unsigned:
            return value.get<std::uint64_t>() != 0;
        case lib::Json::value_t::number_float:
            return value.get<double>() != 0.0;
        case lib::Json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        case lib::Json::value_t::array:
        case lib::Json::value_t::object:
        case lib::Json::value_t::binary:
        case lib::Json::value_t::discarded:
            break;
    }
    // A container counts as true even when empty: the value was sent.
    return true;
}

namespace {

// Whether a true total equals the number of messages collected: numbers
// compare by value (3.0 equals 3); a text or a container never equals a count.
bool total_equals(const lib::Json& total, std::size_t count) {
    if (total.is_number_integer()) return total.get<std::int64_t>() == static_cast<std::int64_t>(count);
    if (total.is_number_unsigned()) return total.get<std::uint64_t>() == count;
    if (total.is_number_float()) return total.get<double>() == static_cast<double>(count);
    if (total.is_boolean()) return (total.get<bool>() ? 1u : 0u) == count;
    return false;
}

}  // namespace

Response::Response(std::int64_t id) : request_id(id) {}

void Response::new_message(MessagePtr message, const lib::Json& total, const lib::Json& is_final) {
    messages.push_back(std::move(message));
    if (!json_truth(total_number_messages) && json_truth(total)) total_number_messages = total;
    if (json_truth(is_final)) is_final_message = true;
}

bool Response::is_complete() const {
    if (is_final_message) return true;
    return json_truth(total_number_messages) && total_equals(total_number_messages, messages.size());
}

}  // namespace dtc_client
