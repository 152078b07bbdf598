/*
 * Converts a scenario between JSON and the Scenario struct, and looks up the reply policy for a
 * request type. from_json walks each object of fixed members with an ObjectReader, which passes a
 * present member and its path to a reader function; an absent member leaves the struct's initial
 * value in place. Anything unexpected ends in fail, so a caller gets either a whole Scenario or an
 * exception. to_json writes the same member names that from_json reads, so a member added to one
 * has to be added to the other.
 */
#include "dtc_server/scenario.h"

#include <charconv>
#include <fstream>
#include <set>
#include <stdexcept>

namespace dtc_test {
namespace {

// "where" is the member's path ("trades.ACC1[0]"); empty for the scenario object itself.
[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    // With a path the text reads "scenario: trades.ACC1[0]: must be an object"; without one the
    // middle part and its colon disappear.
    throw std::runtime_error("scenario: " + (where.empty() ? std::string() : where + ": ") + problem);
}

int read_int(const Json& v, const std::string& where) {
    // The test goes by how the number is written: 5 passes, while 5.0 is a floating-point value
    // and is refused.
    if (!v.is_number_integer()) fail(where, "must be an integer");
    return v.get<int>();
}

bool read_bool(const Json& v, const std::string& where) {
    if (!v.is_boolean()) fail(where, "must be true or false");
    return v.get<bool>();
}

std::string read_string(const Json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "must be a text");
    return v.get<std::string>();
}

// Returns a copy, and has the (value, path) signature that read_account_map expects of its reader,
// so it can be passed there directly.
Json read_object(const Json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "must be an object");
    return v;
}

std::vector<Json> read_objects(const Json& v, const std::string& where) {
    if (!v.is_array()) fail(where, "must be an array of objects");
    std::vector<Json> out;
    // Adds the index to the path, so a bad third element of "exchanges" is reported as
    // exchanges[2].
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(read_object(v[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

// Walks one object, handing each known member to its reader and refusing the rest, so that a misspelt
// member fails loudly instead of silently changing nothing.
class ObjectReader {
public:
    // Keeps a reference to the value, which must therefore outlive the reader. Use it in this
    // order: one member call for each allowed name, then finish.
    ObjectReader(const Json& value, std::string where) : value_(value), where_(std::move(where)) {
        if (!value_.is_object()) fail(where_, "must be an object");
    }
    template <class Read>
    void member(const std::string& key, Read&& read) {
        // The name is recorded even when the object lacks it, because finish compares against the
        // names that are allowed, not those that were found.
        known_.insert(key);
        // The reader does not run for an absent member, so its target keeps the value it had.
        // Top-level paths get no leading dot: "logon", then "logon.result".
        if (auto it = value_.find(key); it != value_.end()) read(*it, where_.empty() ? key : where_ + "." + key);
    }
    // Must come after the last member call; a name registered later would be refused as unknown.
    // It stops at the first unknown member.
    void finish() const {
        for (const auto& item : value_.items())
            if (!known_.count(item.key())) fail(where_, "unknown member \"" + item.key() + "\"");
    }

private:
    const Json& value_;
    std::string where_;
    std::set<std::string> known_;
};

// Reads an object whose member names are data, which is why no ObjectReader is used: any key is
// accepted, and it is not compared with the "accounts" list. Each value goes to the given reader
// with the key added to the path, as in "balances.ACC1".
template <class Value, class Read>
std::map<std::string, Value> read_account_map(const Json& v, const std::string& where, Read&& read) {
    if (!v.is_object()) fail(where, "must be an object keyed by account");
    std::map<std::string, Value> out;
    for (const auto& item : v.items()) out[item.key()] = read(item.value(), where + "." + item.key());
    return out;
}

ReplyForm read_form(const Json& v, const std::string& where) {
    const std::string text = read_string(v, where);
    if (text == "keyed") return ReplyForm::keyed;
    if (text == "compact") return ReplyForm::compact;
    // No return is needed after this, since fail is declared noreturn.
    fail(where, "must be \"keyed\" or \"compact\"");
}

ReplyPolicy read_policy(const Json& v, const std::string& where) {
    ReplyPolicy p;
    ObjectReader r(v, where);
    r.member("form", [&](const Json& x, const std::string& w) { p.form = read_form(x, w); });
    r.member("delay_ms", [&](const Json& x, const std::string& w) { p.delay_ms = read_int(x, w); });
    r.member("duplicates", [&](const Json& x, const std::string& w) { p.duplicates = read_int(x, w); });
    r.member("spread_ms", [&](const Json& x, const std::string& w) { p.spread_ms = read_int(x, w); });
    r.member("slow_answers", [&](const Json& x, const std::string& w) { p.slow_answers = read_int(x, w); });
    r.member("pause_after", [&](const Json& x, const std::string& w) { p.pause_after = read_int(x, w); });
    r.member("pause_ms", [&](const Json& x, const std::string& w) { p.pause_ms = read_int(x, w); });
    r.member("withhold", [&](const Json& x, const std::string& w) { p.withhold = read_bool(x, w); });
    r.member("reject", [&](const Json& x, const std::string& w) { p.reject = read_string(x, w); });
    // A present but empty array still sets the optional, which keeps it distinct from an absent
    // "messages".
    r.member("messages", [&](const Json& x, const std::string& w) { p.messages = read_objects(x, w); });
    r.finish();
    // The six numbers are checked together once all are read, so the error carries the path of the
    // policy, such as "replies.401", and not that of the single member.
    if (p.delay_ms < 0 || p.duplicates < 0 || p.spread_ms < 0 || p.slow_answers < 0 || p.pause_after < 0 ||
        p.pause_ms < 0)
        fail(where, "delay_ms, duplicates, spread_ms, slow_answers, pause_after and pause_ms must not be negative");
    return p;
}

Json policy_to_json(const ReplyPolicy& p) {
    Json out = Json::object();
    out["form"] = p.form == ReplyForm::compact ? "compact" : "keyed";
    out["delay_ms"] = p.delay_ms;
    out["duplicates"] = p.duplicates;
    out["spread_ms"] = p.spread_ms;
    out["slow_answers"] = p.slow_answers;
    out["pause_after"] = p.pause_after;
    out["pause_ms"] = p.pause_ms;
    out["withhold"] = p.withhold;
    // Unset optionals are left out instead of written as null, because read_policy would refuse a
    // null here: read_string takes only texts and read_objects only arrays.
    if (p.reject) out["reject"] = *p.reject;
    if (p.messages) out["messages"] = *p.messages;
    return out;
}

// Turns a JSON member name into a number. from_chars stops at the first character that does not
// fit, so the test of ptr against end is what refuses "401x", where 401 was read and the x is left
// over. An empty key, a leading space or plus sign, and a number too large for int are refused
// through ec.
int read_type_key(const std::string& key, const std::string& where) {
    int type = 0;
    const auto* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, type);
    if (ec != std::errc{} || ptr != end) fail(where, "key \"" + key + "\" is not a message type number");
    return type;
}

}  // namespace

const ReplyPolicy& Scenario::policy(int request_type) const {
    // The default is static because the method returns a reference, which would dangle if it led
    // to a local object. For a configured type the reference leads into replies and holds only as
    // long as that entry does.
    static const ReplyPolicy default_policy;
    auto it = replies.find(request_type);
    return it == replies.end() ? default_policy : it->second;
}

Scenario Scenario::from_json(const Json& value) {
    Scenario s;
    ObjectReader r(value, "");
    r.member("logon", [&](const Json& v, const std::string& where) {
        ObjectReader l(v, where);
        // Stored as it stands, whatever its JSON type, unlike the members below, which are
        // checked.
        l.member("result", [&](const Json& x, const std::string&) { s.logon.result = x; });
        l.member("result_text", [&](const Json& x, const std::string& w) { s.logon.result_text = read_string(x, w); });
        l.member("server_name", [&](const Json& x, const std::string& w) { s.logon.server_name = read_string(x, w); });
        l.member("close_on_failure",
                 [&](const Json& x, const std::string& w) { s.logon.close_on_failure = read_bool(x, w); });
        l.finish();
    });
    r.member("heartbeat_interval_ms",
             [&](const Json& v, const std::string& w) { s.heartbeat_interval_ms = read_int(v, w); });
    r.member("answer_client_heartbeats",
             [&](const Json& v, const std::string& w) { s.answer_client_heartbeats = read_bool(v, w); });
    r.member("in_order", [&](const Json& v, const std::string& w) { s.in_order = read_bool(v, w); });
    // Checks the array by hand, since read_objects would refuse texts as elements.
    r.member("accounts", [&](const Json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "must be an array of texts");
        for (std::size_t i = 0; i < v.size(); ++i)
            s.accounts.push_back(read_string(v[i], where + "[" + std::to_string(i) + "]"));
    });
    r.member("trades", [&](const Json& v, const std::string& w) {
        s.trades = read_account_map<std::vector<Json>>(v, w, read_objects);
    });
    r.member("balances", [&](const Json& v, const std::string& w) {
        s.balances = read_account_map<Json>(v, w, read_object);
    });
    r.member("positions", [&](const Json& v, const std::string& w) {
        s.positions = read_account_map<std::vector<Json>>(v, w, read_objects);
    });
    r.member("historical_balances", [&](const Json& v, const std::string& w) {
        s.historical_balances = read_account_map<std::vector<Json>>(v, w, read_objects);
    });
    r.member("order_fills", [&](const Json& v, const std::string& w) {
        s.order_fills = read_account_map<std::vector<Json>>(v, w, read_objects);
    });
    r.member("exchanges", [&](const Json& v, const std::string& w) { s.exchanges = read_objects(v, w); });
    r.member("security_definitions", [&](const Json& v, const std::string& w) {
        s.security_definitions = read_account_map<Json>(v, w, read_object);
    });
    r.member("market_data", [&](const Json& v, const std::string& w) { s.market_data = read_objects(v, w); });
    r.member("market_depth", [&](const Json& v, const std::string& w) { s.market_depth = read_objects(v, w); });
    r.member("stream_interval_ms",
             [&](const Json& v, const std::string& w) { s.stream_interval_ms = read_int(v, w); });
    r.member("stream_count", [&](const Json& v, const std::string& w) { s.stream_count = read_int(v, w); });
    r.member("replies", [&](const Json& v, const std::string& where) {
        if (!v.is_object()) fail(where, "must be an object keyed by message type");
        // A key that is no number is reported under "replies" itself, while an error inside a
        // policy is reported under "replies." and the key. Two spellings of one number, such as
        // "401" and "0401", land on the same entry, and the one visited last replaces the other.
        for (const auto& item : v.items())
            s.replies[read_type_key(item.key(), where)] = read_policy(item.value(), where + "." + item.key());
    });
    r.member("after_logon", [&](const Json& v, const std::string& where) {
        if (!v.is_array()) fail(where, "must be an array");
        // The elements are copied without a check, so they may be of any JSON type.
        s.after_logon.assign(v.begin(), v.end());
    });
    r.member("disconnect", [&](const Json& v, const std::string& where) {
        ObjectReader d(v, where);
        d.member("after_frames",
                 [&](const Json& x, const std::string& w) { s.disconnect.after_frames = read_int(x, w); });
        d.member("after_ms", [&](const Json& x, const std::string& w) { s.disconnect.after_ms = read_int(x, w); });
        d.member("connections",
                 [&](const Json& x, const std::string& w) { s.disconnect.connections = read_int(x, w); });
        // An absent mode keeps the initial one; a present one must match one of the three words
        // exactly, including case.
        d.member("mode", [&](const Json& x, const std::string& w) {
            const std::string mode = read_string(x, w);
            if (mode == "close") s.disconnect.mode = DisconnectMode::close;
            else if (mode == "drop") s.disconnect.mode = DisconnectMode::drop;
            else if (mode == "stall") s.disconnect.mode = DisconnectMode::stall;
            else fail(w, "must be \"close\", \"drop\" or \"stall\"");
        });
        d.finish();
    });
    // Every allowed top-level name has to be registered above this call, or scenarios that use it
    // are refused.
    r.finish();
    if (s.heartbeat_interval_ms < 0 || s.stream_interval_ms < 0 || s.stream_count < 0)
        fail("", "intervals and counts must not be negative");
    return s;
}

Scenario Scenario::load(const std::filesystem::path& file) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("scenario: cannot open " + file.string());
    // The last argument turns parse exceptions off: broken text gives a discarded value instead,
    // which the next line turns into an error that names the file. Errors thrown by from_json name
    // the member's path but not the file.
    Json value = Json::parse(in, nullptr, false);
    if (value.is_discarded()) throw std::runtime_error("scenario: " + file.string() + " is not valid JSON");
    return from_json(value);
}

// Writes the members out even where they hold their initial values, so the result shows the
// settings in effect; only a policy's "reject" and "messages" may be missing.
Json Scenario::to_json() const {
    Json out = Json::object();
    // The library makes an object of a braced list when each element is a pair that starts with a
    // text, and an array otherwise, so each entry here must stay a name with one value.
    out["logon"] = {{"result", logon.result},
                    {"result_text", logon.result_text},
                    {"server_name", logon.server_name},
                    {"close_on_failure", logon.close_on_failure}};
    out["heartbeat_interval_ms"] = heartbeat_interval_ms;
    out["answer_client_heartbeats"] = answer_client_heartbeats;
    out["in_order"] = in_order;
    out["accounts"] = accounts;
    out["trades"] = trades;
    out["balances"] = balances;
    out["positions"] = positions;
    out["historical_balances"] = historical_balances;
    out["order_fills"] = order_fills;
    out["exchanges"] = exchanges;
    out["security_definitions"] = security_definitions;
    out["market_data"] = market_data;
    out["market_depth"] = market_depth;
    out["stream_interval_ms"] = stream_interval_ms;
    out["stream_count"] = stream_count;
    // Built by hand because the map's keys are integers: the library would write such a map as an
    // array of pairs, which from_json refuses for "replies".
    Json replies_json = Json::object();
    for (const auto& [type, policy] : replies) replies_json[std::to_string(type)] = policy_to_json(policy);
    out["replies"] = replies_json;
    out["after_logon"] = after_logon;
    // "close" is the fallback of the mode expression, so a new DisconnectMode would be written as
    // "close" until it gets its own branch here, and a word of its own in from_json.
    out["disconnect"] = {{"after_frames", disconnect.after_frames},
                         {"after_ms", disconnect.after_ms},
                         {"connections", disconnect.connections},
                         {"mode", disconnect.mode == DisconnectMode::drop    ? "drop"
                                  : disconnect.mode == DisconnectMode::stall ? "stall"
                                                                             : "close"}};
    return out;
}

}  // namespace dtc_test
