/*
 * Reads, holds and writes message records of any class, driven by the class's field table. A
 * received object goes through read_either, which picks the positional or the keyed reader and
 * returns one value per field in table order. The record keeps those values beside a pointer to
 * its RecordSpec, and lookups and output pair value i with field i. Text output follows the sorted
 * order that make_record_spec works out once per spec, so writing needs no sorting.
 */
#include "dtc/message_types/record.h"

#include <algorithm>
#include <numeric>

namespace dtc {

int RecordSpec::field_index(std::string_view key) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return static_cast<int>(i);
    return -1;
}

// The spec keeps views of name and fields, not copies, so both must outlive it; the declared
// classes pass static constexpr data.
RecordSpec make_record_spec(int type, std::string_view name, std::span<const FieldSpec> fields,
                            RecordPtr (*from_message)(Json&&), RecordPtr (*from_values)(std::vector<Json>&&)) {
    RecordSpec layout;
    layout.type = type;
    layout.name = name;
    layout.fields = fields;
    layout.from_message = from_message;
    layout.from_values = from_values;
    std::vector<int> order(fields.size() + 1);
    // Starts at -1 so that "Type" is sorted along with the fields: three fields give -1, 0, 1, 2.
    std::iota(order.begin(), order.end(), -1);
    auto key_of = [&](int i) { return i < 0 ? TYPE : fields[static_cast<std::size_t>(i)].key; };
    // For SymbolID, Price, TradingSessionDate the result is 1, 0, 2, -1, as "Price" sorts first
    // and "Type" last.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key_of(a) < key_of(b); });
    layout.write_order = std::move(order);
    return layout;
}

// The values must match the layout's fields in number and order, because get and write_text index
// them by field position. The layout is held by address and must outlive the record.
MessageRecord::MessageRecord(const RecordSpec& layout, Json type, std::vector<Json> values)
    : spec_(&layout), type_(std::move(type)), values_(std::move(values)) {}

// An unknown key and a field holding null give the same answer. The shared static null keeps the
// returned reference valid.
const Json& MessageRecord::get(std::string_view key) const {
    static const Json absent;
    if (key == TYPE) return type_;
    const int i = spec_->field_index(key);
    return i < 0 ? absent : values_[static_cast<std::size_t>(i)];
}

// Unlike keyed_map, this keeps null fields, and it adds members in table order after "Type".
lib::OrderedJson MessageRecord::attributes() const {
    lib::OrderedJson map = lib::OrderedJson::object();
    map[std::string(TYPE)] = type_;
    for (std::size_t i = 0; i < values_.size(); ++i) map[std::string(spec_->fields[i].key)] = values_[i];
    return map;
}

// Masks the password unless logging is false, and the declaration defaults it to true, so a caller
// that needs the real value must pass false.
Json MessageRecord::keyed_map(bool logging) const {
    Json map = Json::object();
    if (!type_.is_null()) map[std::string(TYPE)] = lib::without_null_members(type_);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].is_null()) continue;
        const std::string key(spec_->fields[i].key);
        if (logging && key == lib::PASSWORD)
            map[key] = std::string(lib::STARS);
        else
            map[key] = lib::without_null_members(values_[i]);
    }
    return map;
}

std::string MessageRecord::write_text(lib::JsonOptions options) const {
    // Written straight from the field vector in sorted key order: no copy of
    // the record, nulls skipped at every depth by the writer.
    const lib::TextForm form = lib::record_form(options.pretty);
    std::string out;
    out.reserve(32 + 24 * values_.size());
    out += '{';
    bool first = true;
    for (int i : spec_->write_order) {
        const Json& value = i < 0 ? type_ : values_[static_cast<std::size_t>(i)];
        if (value.is_null()) continue;
        const std::string_view key = i < 0 ? TYPE : spec_->fields[static_cast<std::size_t>(i)].key;
        // Comes after the null check, so a skipped member leaves no stray separator.
        if (!first) out += form.item_separator;
        first = false;
        if (options.pretty) out += "\n    ";
        lib::append_quoted(out, key);
        out += form.key_separator;
        if (options.logging && key == lib::PASSWORD) {
            lib::append_quoted(out, lib::STARS);
        } else if (options.pretty && (value.is_object() || value.is_array())) {
            // Nested values are laid out one level deeper.
            std::string nested;
            lib::write_json(nested, value, form);
            for (char c : nested) {
                out += c;
                if (c == '\n') out += "    ";
            }
        } else {
            lib::write_json(out, value, form);
        }
    }
    // With no member written, the pretty form stays "{}".
    if (options.pretty && !first) out += '\n';
    out += '}';
    return out;
}

std::vector<Json> MessageRecord::read_compact(const RecordSpec& layout, const Json& message_obj) {
    const auto found = message_obj.find("F");
    if (found == message_obj.end() || !found->is_array())
        throw RecordFormError(std::string(layout.name) + ": the compact member \"F\" is not an array");
    const Json& array = *found;
    // Extra elements are ignored; only a short array is refused.
    if (array.size() < layout.fields.size())
        throw RecordFormError(std::string(layout.name) + ": the compact member \"F\" has " +
                              std::to_string(array.size()) + " elements, the record has " +
                              std::to_string(layout.fields.size()) + " fields");
    std::vector<Json> values;
    values.reserve(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) values.push_back(array[i]);
    return values;
}

std::vector<Json> MessageRecord::read_keyed(const RecordSpec& layout, const Json& message_obj) {
    std::vector<Json> values;
    values.reserve(layout.fields.size());
    for (const auto& field : layout.fields) {
        const auto found = message_obj.find(field.key);
        values.push_back(found == message_obj.end() ? Json() : *found);
    }
    return values;
}

std::vector<Json> MessageRecord::read_either(const RecordSpec& layout, const Json& message_obj) {
    // The mere presence of "F" decides: if it is not an array, read_compact throws and the keyed
    // reader is not tried.
    return message_obj.contains("F") ? read_compact(layout, message_obj) : read_keyed(layout, message_obj);
}

std::vector<Json> MessageRecord::read_compact(const RecordSpec& layout, Json&& message_obj) {
    // The checks and their messages are the copying reader's.
    const Json& checked = message_obj;
    const auto found = checked.find("F");
    // Bad input goes to the copying reader, which throws before any value has been moved out.
    if (found == checked.end() || !found->is_array() || found->size() < layout.fields.size())
        return read_compact(layout, checked);
    Json& array = message_obj["F"];
    std::vector<Json> values;
    values.reserve(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) values.push_back(std::move(array[i]));
    return values;
}

std::vector<Json> MessageRecord::read_keyed(const RecordSpec& layout, Json&& message_obj) {
    // Each key appears once in a layout, so no value is taken twice.
    std::vector<Json> values;
    values.reserve(layout.fields.size());
    for (const auto& field : layout.fields) {
        const auto found = message_obj.find(field.key);
        values.push_back(found == message_obj.end() ? Json() : std::move(*found));
    }
    return values;
}

std::vector<Json> MessageRecord::read_either(const RecordSpec& layout, Json&& message_obj) {
    // A named rvalue reference is an lvalue, so without std::move the copying readers would be
    // chosen.
    return message_obj.contains("F") ? read_compact(layout, std::move(message_obj))
                                     : read_keyed(layout, std::move(message_obj));
}

}  // namespace dtc
