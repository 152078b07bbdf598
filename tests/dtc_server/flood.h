// A flood: messages the test server makes one at a time, each as soon as the connection has taken the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dtc_server/scenario.h"

namespace dtc_test {

enum class FloodKind {
    trades,      // HistoricalTradesResponse (10102) texts, each a different trade
    heartbeats,  // server Heartbeat (3) texts
};

struct Flood {
    FloodKind kind = FloodKind::trades;
    std::size_t count = 0;        // messages to send (0: until Server::stop_flood)
    Json request_id = 1;          // trades: the "RequestID" they carry (pick one no request uses)
    std::size_t symbol_bytes = 0; // trades: the "Symbol" is this long when longer than its usual text
};

// Makes the flood's texts lazily, so that a flood of millions costs the
// server one text at a time. Trade i has "EntryDateTime" FLOOD_FIRST_ENTRY + i.
class FloodTexts {
public:
    FloodTexts(const Flood& flood, ReplyForm form, std::int64_t unix_seconds);
    std::string text(std::size_t i) const;

private:
    std::string head_;  // the text before trade i's number (a heartbeat: the whole text)
    std::string tail_;
    bool numbered_ = false;
};

inline constexpr std::int64_t FLOOD_FIRST_ENTRY = 1741100000;

}  // namespace dtc_test
