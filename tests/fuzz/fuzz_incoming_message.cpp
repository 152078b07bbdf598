// Fuzzes the reader of received DTC texts, keyed and compact forms, and every text form of the records it builds.
#include "dtc/util/message_util.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using dtc::Json;
using dtc::MessageUtil;

// The reader refuses NaN, the infinities and numbers beyond the doubles, and
// a record keeps the values it read: none of its values may be non-finite,
// or its texts (which write them as the words NaN and Infinity) would not
// read back.
bool has_non_finite(const Json& value) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    if (value.is_array() || value.is_object())
        for (const auto& element : value)
            if (has_non_finite(element)) return true;
    return false;
}

// The reader's documented refusals; any other exception escapes and counts
// as a crash.
dtc::RecordPtr read(std::string_view text) {
    try {
        return MessageUtil::parse_incoming_message(text);
    } catch (const lib::JsonParseError&) {
    } catch (const dtc::MessageTypeError&) {
    } catch (const dtc::MissingKeyError&) {
    } catch (const dtc::RecordFormError&) {
    }
    return nullptr;
}

// A record's text, read back, gives a record of the same class with the
// same values.
void check_reads_back(const dtc::MessageRecord& record, const Json& keyed, const std::string& text) {
    const dtc::RecordPtr again = MessageUtil::parse_incoming_message(text);
    fuzz::check(again != nullptr, "a record's text selects no class");
    fuzz::check(again->message_type() == record.message_type(), "a record's text reads back as another class");
    fuzz::check(again->keyed_map(false) == keyed, "a record's text reads back to other values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dtc::RecordPtr record = read(text);
    if (!record) return 0;

    const Json keyed = record->keyed_map(false);
    fuzz::check(!has_non_finite(keyed), "a received text gave a non-finite real");
    (void)record->keyed_map(true);
    (void)record->attributes();
    (void)record->get_message_type_name();
    (void)record->to_JSON();

    check_reads_back(*record, keyed, record->to_JSON({.pretty = false, .logging = false}));
    check_reads_back(*record, keyed, record->to_JSON({.pretty = true, .logging = false}));
    return 0;
}
