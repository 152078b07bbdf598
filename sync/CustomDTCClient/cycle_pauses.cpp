/*
 * Turns two environment variables into the client's timing settings, falling back to the shipped
 * values when a variable is unset or malformed. Both readers pass their numbers through one strict
 * parser, so the same range and format rules hold for pauses and heartbeat. A text is taken whole
 * or not at all: one bad number discards the entire list.
 */
#include "CustomDTCClient/cycle_pauses.h"

#include "dtc_client/dtc_client.h"
#include "lib/logging.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

namespace custom_dtc_client {

namespace {

constexpr long long MAX_PAUSE_MS = 3'600'000;

// from_chars skips no blanks and takes no plus sign, and stopping short of the end is refused, so
// " 20", "+20" and "20ms" all give nothing; a number too large for long long comes back as an
// error.
std::optional<long long> whole_milliseconds(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty() || value < 0 || value > MAX_PAUSE_MS)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<CyclePauses> parse_cycle_pauses(std::string_view text) {
    std::array<long long, 6> values{};
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto value = whole_milliseconds(text.substr(0, comma));
        // The count is checked before the store, so a seventh number is refused rather than
        // written past the array. A trailing comma leaves an empty last piece, which is refused
        // too.
        if (!value || count == values.size()) return std::nullopt;
        values[count++] = *value;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // The quiet time and the limit come only as a pair, so four numbers are refused.
    if (count < 3 || count == 4) return std::nullopt;
    CyclePauses pauses;
    // In the order of the text: "20,1000,300" sets the first three to 20, 1000 and 300 ms, and the
    // loop leaves the others at their defaults.
    std::chrono::milliseconds* const fields[] = {&pauses.history_request, &pauses.answer_wait,
                                                 &pauses.between_cycles, &pauses.answer_quiet,
                                                 &pauses.answer_wait_limit, &pauses.answer_quiet_unconfirmed};
    for (std::size_t i = 0; i < count; ++i) *fields[i] = std::chrono::milliseconds(values[i]);
    return pauses;
}

CyclePauses cycle_pauses_from_environment() {
    // The copy into a string supplies the terminating null that getenv needs and a string_view
    // does not promise.
    const char* text = std::getenv(std::string(TEST_CYCLE_PAUSES_ENV).c_str());
    if (text == nullptr) return CyclePauses{};
    if (auto pauses = parse_cycle_pauses(text)) return *pauses;
    lib::log_warning("%s ignored: expected pauses in milliseconds, \"history,answers,cycle\", "
                     "\"history,answers,cycle,quiet,limit\" or \"history,answers,cycle,quiet,limit,unconfirmed\"",
                     TEST_CYCLE_PAUSES_ENV);
    return CyclePauses{};
}

std::chrono::milliseconds silence_limit_from_environment() {
    const char* text = std::getenv(std::string(TEST_HEARTBEAT_ENV).c_str());
    if (text == nullptr) return dtc_client::SILENCE_LIMIT;
    // Zero is a valid pause but not a valid interval, as it would allow no silence at all; 500
    // gives a limit of 1000 ms.
    if (const auto interval = whole_milliseconds(text); interval && *interval > 0)
        return 2 * std::chrono::milliseconds(*interval);
    lib::log_warning("%s ignored: expected a heartbeat interval in milliseconds", TEST_HEARTBEAT_ENV);
    return dtc_client::SILENCE_LIMIT;
}

}  // namespace custom_dtc_client
