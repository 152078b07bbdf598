// The one record engine behind every DTC message class: a class is its ordered field table.
#pragma once

#include "dtc/enums/message_types.h"
#include "lib/base_message_type.h"

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dtc {

using lib::Json;

// The key of the message type number in every record and every received object.
inline constexpr std::string_view TYPE = "Type";

// One field: its DTC JSON key and its constructor keyword.
struct FieldSpec {
    std::string_view key;
    std::string_view keyword;
};

class MessageRecord;
using RecordPtr = std::unique_ptr<MessageRecord>;

// Everything the engine knows of one record class.
struct RecordSpec {
    int type = 0;
    std::string_view name;
    std::span<const FieldSpec> fields;
    // Takes the values out of the received object.
    RecordPtr (*from_message)(Json&& message_obj) = nullptr;
    // Builds the record from its field values in field order, as from_message
    // does from a keyed object holding them; null for a class whose reading
    // does more than that.
    RecordPtr (*from_values)(std::vector<Json>&& values) = nullptr;
    // Positions of the members in written (sorted) order; -1 stands for "Type".
    std::vector<int> write_order;

    int field_index(std::string_view key) const;  // -1 when the class has no such field
};

RecordSpec make_record_spec(int type, std::string_view name, std::span<const FieldSpec> fields,
                            RecordPtr (*from_message)(Json&&), RecordPtr (*from_values)(std::vector<Json>&&) = nullptr);

// A reader's refusal of a received object (a compact "F" that is not an array
// or is too short).
class RecordFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keyword of a key: lower case, an underscore before each capital that
// starts a word, "OCO" spelt out letter by letter.
constexpr bool keyword_matches(std::string_view key, std::string_view keyword) {
    auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    auto lower = [&](char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; };

    std::size_t out = 0;
    auto emit = [&](char c) {
        if (out >= keyword.size() || keyword[out] != c) return false;
        ++out;
        return true;
    };
    std::size_t i = 0;
    if (key.starts_with("OCO")) {
        for (char c : std::string_view("o_c_o"))
            if (!emit(c)) return false;
        i = 3;
    }
    for (; i < key.size(); ++i) {
        const char c = key[i];
        if (is_upper(c) && i > 0) {
            const char prev = key[i - 1];
            const bool next_lower = i + 1 < key.size() && is_lower(key[i + 1]);
            if (is_lower(prev) || is_digit(prev) || (is_upper(prev) && next_lower))
                if (!emit('_')) return false;
        }
        if (!emit(lower(c))) return false;
    }
    return out == keyword.size();
}

// A received or built message record. Fields hold JSON values unchanged; null
// is an absent field. Built once, then only read, so any thread may write it.
class MessageRecord : public lib::BaseMessageType {
public:
    const RecordSpec& layout() const { return *spec_; }
    int message_type() const { return spec_->type; }
    const Json& type() const { return type_; }
    // The value of a field (or of "Type"); null when absent or unknown.
    const Json& get(std::string_view key) const;
    const std::vector<Json>& values() const { return values_; }

    std::string get_message_type_name() const override { return std::string(spec_->name); }
    lib::OrderedJson attributes() const override;
    Json keyed_map(bool logging = true) const override;

    // The chooser and the two readers of the record form, for any class.
    static std::vector<Json> read_compact(const RecordSpec& layout, const Json& message_obj);
    static std::vector<Json> read_keyed(const RecordSpec& layout, const Json& message_obj);
    static std::vector<Json> read_either(const RecordSpec& layout, const Json& message_obj);
    // The same, taking the values out of a received object that is not kept.
    static std::vector<Json> read_compact(const RecordSpec& layout, Json&& message_obj);
    static std::vector<Json> read_keyed(const RecordSpec& layout, Json&& message_obj);
    static std::vector<Json> read_either(const RecordSpec& layout, Json&& message_obj);

protected:
    MessageRecord(const RecordSpec& layout, Json type, std::vector<Json> values);
    std::string write_text(lib::JsonOptions options) const override;

private:
    const RecordSpec* spec_;
    Json type_;
    std::vector<Json> values_;
};

// Lets a generic table entry build a record of a given class.
template <typename Record>
RecordPtr read_record(const Json& message_obj) {
    return Record::from_message(message_obj);
}
// The same for a received object that is not kept: its values are taken, not copied.
template <typename Record>
RecordPtr take_record(Json&& message_obj) {
    return Record::from_message(std::move(message_obj));
}
// The same from the field values of a keyed object.
template <typename Record>
RecordPtr record_of_values(std::vector<Json>&& values) {
    return Record::from_values(std::move(values));
}

}  // namespace dtc

#define DTC_RECORD_ARG(key, kw) ::dtc::Json kw{};
#define DTC_RECORD_FIELD(key, kw) ::dtc::FieldSpec{#key, #kw},
#define DTC_RECORD_COUNT(key, kw) +1
#define DTC_RECORD_MOVE(key, kw) std::move(args.kw),
#define DTC_RECORD_CHECK(key, kw) \
    static_assert(::dtc::keyword_matches(#key, #kw), "keyword does not follow its key: " #key);

// Declares a record class from its ordered field list FIELDS(X), each entry
// X(JsonKey, keyword). The class offers keyword construction through `Args`
// and designated initialisers (Heartbeat({.current_date_time = 1.5})), the
// three readers of the record form and its type name.
#define DTC_DECLARE_RECORD(Class, Member, FIELDS)                                                          \
    class Class final : public ::dtc::MessageRecord {                                                      \
    public:                                                                                                \
        struct Args {                                                                                      \
            FIELDS(DTC_RECORD_ARG)                                                                         \
        };                                                                                                 \
        static constexpr std::string_view type_name = #Class;                                              \
        static constexpr int message_type_number = ::dtc::MessageTypes::Member;                            \
        static constexpr std::array<::dtc::FieldSpec, 0 FIELDS(DTC_RECORD_COUNT)> field_table{             \
            {FIELDS(DTC_RECORD_FIELD)}};                                                                   \
        FIELDS(DTC_RECORD_CHECK)                                                                           \
        static const ::dtc::RecordSpec& record_spec() {                                                    \
            static const ::dtc::RecordSpec layout = ::dtc::make_record_spec(                               \
                message_type_number, type_name, field_table, &::dtc::take_record<Class>,                   \
                &::dtc::record_of_values<Class>);                                                          \
            return layout;                                                                                 \
        }                                                                                                  \
        static std::string get_type_name() { return std::string(type_name); }                              \
        Class() : Class(Args{}) {}                                                                         \
        explicit Class(Args args)                                                                          \
            : MessageRecord(record_spec(), message_type_number, {FIELDS(DTC_RECORD_MOVE)}) {}              \
        static std::unique_ptr<Class> from_message(const ::dtc::Json& message_obj) {                       \
            return std::unique_ptr<Class>(new Class(Values{}, read_either(record_spec(), message_obj)));   \
        }                                                                                                  \
        static std::unique_ptr<Class> from_message(::dtc::Json&& message_obj) {                            \
            return std::unique_ptr<Class>(                                                                 \
                new Class(Values{}, read_either(record_spec(), std::move(message_obj))));                  \
        }                                                                                                  \
        static std::unique_ptr<Class> from_values(std::vector<::dtc::Json>&& values) {                     \
            return std::unique_ptr<Class>(new Class(Values{}, std::move(values)));                         \
        }                                                                                                  \
        static std::unique_ptr<Class> from_message_short(const ::dtc::Json& message_obj) {                 \
            return std::unique_ptr<Class>(new Class(Values{}, read_compact(record_spec(), message_obj)));  \
        }                                                                                                  \
        static std::unique_ptr<Class> from_message_long(const ::dtc::Json& message_obj) {                  \
            return std::unique_ptr<Class>(new Class(Values{}, read_keyed(record_spec(), message_obj)));    \
        }                                                                                                  \
                                                                                                           \
    private:                                                                                               \
        struct Values {};                                                                                  \
        Class(Values, std::vector<::dtc::Json> values)                                                     \
            : MessageRecord(record_spec(), message_type_number, std::move(values)) {}                      \
    }
