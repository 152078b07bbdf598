// The pauses of the synchronisation cycle, and the test-only setting that may shorten them.
#pragma once

#include "CustomDTCClient/config.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace custom_dtc_client {

struct CyclePauses {
    std::chrono::milliseconds history_request = HISTORY_REQUEST_PAUSE;
    std::chrono::milliseconds answer_wait = ANSWER_WAIT;
    std::chrono::milliseconds between_cycles = CYCLE_PAUSE;
    std::chrono::milliseconds answer_quiet = ANSWER_QUIET;
    std::chrono::milliseconds answer_wait_limit = ANSWER_WAIT_LIMIT;
    std::chrono::milliseconds answer_quiet_unconfirmed = ANSWER_QUIET_UNCONFIRMED;

    bool operator==(const CyclePauses&) const = default;
};

// Read only when set, for the end-to-end tests, which cannot wait 35 s per
// cycle: three whole numbers of milliseconds, "history,answers,cycle"
// (for example "20,1000,300"), or five, "history,answers,cycle,quiet,limit",
// which also shorten the quiet time of a complete answer and the longest
// wait for answers still arriving, or six, with the quiet time of an answer
// that no later reply confirms last. Unset, the shipped pauses apply.
inline constexpr std::string_view TEST_CYCLE_PAUSES_ENV = "KESTRUNE_TEST_CYCLE_PAUSES_MS";

// "a,b,c", "a,b,c,d,e" or "a,b,c,d,e,f" as pauses of 0 to 3,600,000 ms (those
// left out keep their shipped values); nothing for any other text.
std::optional<CyclePauses> parse_cycle_pauses(std::string_view text);

// The shipped pauses, unless the test-only setting is set; a malformed value
// is logged at WARNING and ignored.
CyclePauses cycle_pauses_from_environment();

// Read only when set, for the end-to-end tests, which cannot wait four
// minutes for a dead connection: the heartbeat interval in whole
// milliseconds, of which a connection may stay silent two before it is
// closed as dead. The logon still asks for the shipped interval.
inline constexpr std::string_view TEST_HEARTBEAT_ENV = "KESTRUNE_TEST_HEARTBEAT_MS";

// Twice the heartbeat interval the logon asks for, unless the test-only
// setting is set; a malformed value is logged at WARNING and ignored.
std::chrono::milliseconds silence_limit_from_environment();

}  // namespace custom_dtc_client
