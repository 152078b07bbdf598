// The synchronisation client's message numbers and the fixed pauses of its cycle.
#pragma once

#include "dtc/enums/message_types.h"

#include <chrono>

namespace custom_dtc_client {

inline constexpr int MESSAGE_TYPE_HISTORICAL_TRADES_REQUEST = dtc::MessageTypes::HISTORICAL_TRADES_REQUEST;
inline constexpr int MESSAGE_TYPE_HISTORICAL_TRADES_RESPONSE = dtc::MessageTypes::HISTORICAL_TRADES_RESPONSE;
inline constexpr int MESSAGE_TYPE_HISTORICAL_TRADES_REJECT = dtc::MessageTypes::HISTORICAL_TRADES_REJECT;

static_assert(MESSAGE_TYPE_HISTORICAL_TRADES_REQUEST == 10100);
static_assert(MESSAGE_TYPE_HISTORICAL_TRADES_REJECT == 10101);
static_assert(MESSAGE_TYPE_HISTORICAL_TRADES_RESPONSE == 10102);

// After each historical-trades request, so that successive accounts' history
// answers do not arrive on top of each other.
inline constexpr std::chrono::milliseconds HISTORY_REQUEST_PAUSE{100};
// Between the last request of a cycle and the merges: the answers carry no
// count and no end marker, so they are given this long to arrive (and longer
// while one is still arriving, below).
inline constexpr std::chrono::milliseconds ANSWER_WAIT{5000};
// Between the end of one cycle and the start of the next.
inline constexpr std::chrono::milliseconds CYCLE_PAUSE{30000};
// After ANSWER_WAIT, an account's history answer counts as still arriving
// while its latest trade came less than this long ago, or while no reply to
// the account's balance or positions request has come after that trade; its
// merge waits.
inline constexpr std::chrono::milliseconds ANSWER_QUIET{1000};
// The quiet time of an answer whose balance and positions replies came before
// its latest trade (a platform that does not answer in order): nothing then
// tells its end but silence, and a platform under load may pause that long
// inside an answer.
inline constexpr std::chrono::milliseconds ANSWER_QUIET_UNCONFIRMED{10000};
// The longest that merges wait, beyond ANSWER_WAIT, for answers still
// arriving; an account whose answer still arrives then is not merged.
inline constexpr std::chrono::milliseconds ANSWER_WAIT_LIMIT{60000};

}  // namespace custom_dtc_client
