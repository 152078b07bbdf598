/*
 * Converts Unix times to day numbers and UTC texts. Received times, real or JSON, first become
 * whole seconds plus non-negative microseconds, or nothing when they are unusable; the callers
 * turn nothing into an exception or an empty optional. Clock stamps skip that step and split their
 * microsecond count directly. Floor division keeps times before an epoch on the right day.
 */
#include "CustomDTCClient/dtc_dates.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace custom_dtc_client {

namespace {

// 0001-01-01T00:00:00 and 9999-12-31T23:59:59 as Unix seconds.
constexpr std::int64_t MIN_UNIX_SECONDS = -62135596800;
constexpr std::int64_t MAX_UNIX_SECONDS = 253402300799;
// Seconds from 1899-12-30 to 1970-01-01 (25569 days).
constexpr std::int64_t DTC_EPOCH_OFFSET = 25569LL * 86400;

struct UtcTime {
    std::int64_t seconds;  // since the Unix epoch
    std::int64_t micros;   // 0 to 999999
};

// std::round takes ties away from zero, so a tie is redone on half the value: 2.5 first gives 3,
// then 2 * round(1.25) = 2, while 3.5 stays 4.
double round_half_even(double x) {
    double rounded = std::round(x);
    if (std::fabs(x - rounded) == 0.5) rounded = 2.0 * std::round(x / 2.0);
    return rounded;
}

std::optional<UtcTime> checked(std::int64_t seconds, std::int64_t micros) {
    if (seconds < MIN_UNIX_SECONDS || seconds > MAX_UNIX_SECONDS) return std::nullopt;
    return UtcTime{seconds, micros};
}

// Whole seconds and microseconds of a real Unix time: the fraction is taken
// to microseconds with ties to even and carried into the seconds.
std::optional<UtcTime> utc_time_of(double unix_seconds) {
    if (!std::isfinite(unix_seconds)) return std::nullopt;
    double whole = 0.0;
    // modf gives the fraction the sign of the input, so a negative time borrows a second below:
    // -0.25 becomes second -1 with 750000 microseconds.
    double fraction = std::modf(unix_seconds, &whole);
    fraction = round_half_even(fraction * 1e6);
    // Rounding can fill the second: 0.9999999 gives 1000000 microseconds, carried as second 1 with
    // 0.
    if (fraction >= 1e6) {
        fraction -= 1e6;
        whole += 1.0;
    } else if (fraction < 0.0) {
        fraction += 1e6;
        whole -= 1.0;
    }
    // Compared as doubles first, since casting a double beyond the int64 range is undefined.
    if (whole < static_cast<double>(MIN_UNIX_SECONDS) || whole > static_cast<double>(MAX_UNIX_SECONDS))
        return std::nullopt;
    return checked(static_cast<std::int64_t>(whole), static_cast<std::int64_t>(fraction));
}

std::optional<UtcTime> utc_time_of(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // is_number_integer holds for unsigned values too; without this test 18446744073709551615
        // would convert to -1 and pass as a time in 1969.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(MAX_UNIX_SECONDS))
            return std::nullopt;
        return checked(value.get<std::int64_t>(), 0);
    }
    if (value.is_number_float()) return utc_time_of(value.get<double>());
    return std::nullopt;
}

// Plain division truncates toward zero and would put second -1 in day 0; here it falls in day -1,
// leaving 86399 as its second of the day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// "YYYY-MM-DD", separator, "HH:MM:SS" of a time known to lie in years 1 to 9999.
std::string date_time_text(std::int64_t unix_seconds, char separator) {
    const std::int64_t day = floor_div(unix_seconds, 86400);
    const std::int64_t second_of_day = unix_seconds - day * 86400;
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u%c%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), separator,
                  static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60),
                  static_cast<int>(second_of_day % 60));
    return buf;
}

}  // namespace

double unix_timestamp_to_dtc_days(double unix_timestamp) {
    const auto t = utc_time_of(unix_timestamp);
    if (!t) throw std::out_of_range("Unix time out of range for a date: " + std::to_string(unix_timestamp));
    // Before 1899-12-30 the count runs on linearly: 43200 seconds earlier gives day -1 plus 0.5,
    // so -0.5.
    const std::int64_t since_epoch = t->seconds + DTC_EPOCH_OFFSET;
    const std::int64_t days = floor_div(since_epoch, 86400);
    const std::int64_t seconds = since_epoch - days * 86400;
    return static_cast<double>(days) +
           (static_cast<double>(seconds) + static_cast<double>(t->micros) / 1000000.0) / 86400.0;
}

std::optional<std::string> trade_time_text(const nlohmann::json& unix_seconds) {
    const auto t = utc_time_of(unix_seconds);
    if (!t) return std::nullopt;
    // The carry from rounding is already in the seconds: 59.9999996 gives 00:01:00.
    return date_time_text(t->seconds, ' ');
}

std::string utc_stamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto micros_total = floor<microseconds>(when.time_since_epoch()).count();
    const std::int64_t seconds = floor_div(micros_total, 1000000);
    const std::int64_t micros = micros_total - seconds * 1000000;
    std::string text = date_time_text(seconds, 'T');
    if (micros != 0) {
        // Point, six digits and terminator fill the 8 bytes exactly; the floor split above keeps
        // micros within 0 to 999999.
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%06d", static_cast<int>(micros));
        text += buf;
    }
    return text;
}

std::string utc_stamp_now() { return utc_stamp(std::chrono::system_clock::now()); }

}  // namespace custom_dtc_client
