// DTC dates and the time texts of the trades database, all in UTC.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace custom_dtc_client {

// The DTC date of a Unix time: days since 1899-12-30 00:00:00 UTC, the time
// of day as the fraction (0 gives 25569.0, 43200 gives 25569.5). The time is
// first taken to the microsecond, ties to even. Fails (std::out_of_range) for
// a value that is not finite or lies outside the years 1 to 9999.
double unix_timestamp_to_dtc_days(double unix_timestamp);

// The trade time text "%Y-%m-%d %H:%M:%S" (UTC) of a received Unix time in
// seconds, integer or real: rounded to the microsecond, ties to even, then the
// fraction dropped. Null, a value that is not a number and a time outside the
// years 1 to 9999 give no text; this never fails.
std::optional<std::string> trade_time_text(const nlohmann::json& unix_seconds);

// The stamp written into the last_update and last_sync columns: UTC date, "T",
// UTC time with six-digit microseconds, e.g. 2025-03-04T05:20:00.123456; the
// point and fraction are left out when the microseconds are 0.
std::string utc_stamp(std::chrono::system_clock::time_point when);
std::string utc_stamp_now();

}  // namespace custom_dtc_client
