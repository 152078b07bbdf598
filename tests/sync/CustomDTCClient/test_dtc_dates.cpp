// DTC dates, trade time texts and the UTC stamps of the trades database.
#include "CustomDTCClient/dtc_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace custom_dtc_client {
namespace {

struct DtcDayCase {
    double unix_seconds;
    double dtc_days;
};

// Expected value is seconds / 86400 + 25569, after rounding to microseconds: 1741065600 is 20151
// days and 19200 s, so 45720.2222. The last case lies exactly 25569 days before 1970 and gives 0.
const std::array<DtcDayCase, 9> DTC_DAY_CASES = {{
    {0, 25569.0},
    {86400, 25570.0},
    {43200, 25569.5},
    {1741065600, 45720.22222222222},
    {-1, 25568.999988425927},
    {-0.5, 25568.99999421296},
    {1741094099.9999996, 45720.552083333336},
    {1.0000005, 25569.000011574084},  // half a microsecond: ties go to the even microsecond
    {-2209161600, 0.0},
}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DtcDayCase.
void PrintTo(const DtcDayCase& c, std::ostream* os) { *os << c.unix_seconds; }

class DtcDays : public ::testing::TestWithParam<DtcDayCase> {};

TEST_P(DtcDays, counts_days_since_1899_12_30_utc) {
    // Compares doubles exactly, with no tolerance: reordering the arithmetic may change the last
    // bit and fail here.
    EXPECT_EQ(unix_timestamp_to_dtc_days(GetParam().unix_seconds), GetParam().dtc_days);
}

INSTANTIATE_TEST_SUITE_P(Cases, DtcDays, ::testing::ValuesIn(DTC_DAY_CASES));

TEST(DtcDaysRange, refuses_times_outside_years_1_to_9999) {
    // The first second of year 10000. NaN, below, compares false with both bounds, so a plain "too
    // small or too large" check would let it through.
    EXPECT_THROW(unix_timestamp_to_dtc_days(253402300800.0), std::out_of_range);
    EXPECT_THROW(unix_timestamp_to_dtc_days(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
}

struct TimeTextCase {
    const char* received;  // JSON value of EntryDateTime / ExitDateTime
    std::optional<std::string> text;
};

const std::array<TimeTextCase, 11> TIME_TEXT_CASES = {{
    {"1741094100", "2025-03-04 13:15:00"},
    {"1741094100.75", "2025-03-04 13:15:00"},
    {"1741094099.9999996", "2025-03-04 13:15:00"},  // rounds up to the next second first
    {"0", "1970-01-01 00:00:00"},
    {"-0.5", "1969-12-31 23:59:59"},
    {"253402300799", "9999-12-31 23:59:59"},
    {"253402300800", std::nullopt},
    {"18446744073709551615", std::nullopt},
    {"null", std::nullopt},
    {"\"1741094100\"", std::nullopt},
    {"true", std::nullopt},
}};

void PrintTo(const TimeTextCase& c, std::ostream* os) { *os << c.received; }

class TradeTimeText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(TradeTimeText, writes_utc_seconds_or_gives_nothing) {
    EXPECT_EQ(trade_time_text(nlohmann::json::parse(GetParam().received)), GetParam().text) << GetParam().received;
}

INSTANTIATE_TEST_SUITE_P(Cases, TradeTimeText, ::testing::ValuesIn(TIME_TEXT_CASES));

TEST(UtcStamp, writes_microseconds_only_when_there_are_some) {
    using namespace std::chrono;
    const sys_time<microseconds> base = sys_days{2025y / March / 4} + 5h + 20min;
    EXPECT_EQ(utc_stamp(base + 123456us), "2025-03-04T05:20:00.123456");
    // A single microsecond keeps its leading zeros, so the fraction has six digits.
    EXPECT_EQ(utc_stamp(base + 1us), "2025-03-04T05:20:00.000001");
    EXPECT_EQ(utc_stamp(base), "2025-03-04T05:20:00");
    // One microsecond before the epoch must borrow from the previous day and not yield a negative
    // fraction.
    EXPECT_EQ(utc_stamp(system_clock::time_point{} - 1us), "1969-12-31T23:59:59.999999");
}

}  // namespace
}  // namespace custom_dtc_client
