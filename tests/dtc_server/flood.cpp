/*
 * Makes numbered messages cheaply: the constructor writes one message in the chosen form and, for
 * trades, cuts it around a marker number. text(i) then only joins head, number and tail, while a
 * heartbeat flood repeats one fixed text.
 */
#include "dtc_server/flood.h"

#include <stdexcept>

#include "dtc_server/answer_builder.h"
#include "dtc_server/message_layouts.h"

namespace dtc_test {

namespace {

// Stands for trade i's number in the written template: no other member holds it.
constexpr std::int64_t NUMBER_MARK = 987654321987654;

Json flood_trade(const Flood& flood) {
    std::string symbol = "FLOOD";
    // Lengthens but never shortens: 8 gives "FLOODxxx", 3 still gives "FLOOD".
    if (flood.symbol_bytes > symbol.size()) symbol.resize(flood.symbol_bytes, 'x');
    return {{"Type", 10102},          {"RequestID", flood.request_id}, {"Symbol", symbol},
            {"TradeAccount", "FLOOD"}, {"EntryDateTime", NUMBER_MARK},  {"ExitDateTime", FLOOD_FIRST_ENTRY},
            {"EntryPrice", 5800.25},   {"ExitPrice", 5802.5},            {"TradeType", 1},
            {"EntryQuantity", 1},      {"ClosedProfitLoss", 112.5},      {"Commission", 4.5}};
}

}  // namespace

FloodTexts::FloodTexts(const Flood& flood, ReplyForm form, std::int64_t unix_seconds) {
    if (flood.kind == FloodKind::heartbeats) {
        head_ = write_message(server_heartbeat(unix_seconds), form);
        return;
    }
    const std::string written = write_message(flood_trade(flood), form);
    const std::string mark = std::to_string(NUMBER_MARK);
    const auto at = written.find(mark);
    // Without the marker there would be no place for the number.
    if (at == std::string::npos) throw std::logic_error("flood: the trade template lost its number");
    head_ = written.substr(0, at);
    tail_ = written.substr(at + mark.size());
    numbered_ = true;
}

std::string FloodTexts::text(std::size_t i) const {
    if (!numbered_) return head_;
    // Trade 2 gets 1741100002.
    return head_ + std::to_string(FLOOD_FIRST_ENTRY + static_cast<std::int64_t>(i)) + tail_;
}

}  // namespace dtc_test
