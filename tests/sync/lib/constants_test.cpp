/*
 * Pins the fixed constants, the way a program name is cut from argv[0], and the values set once at
 * start-up. Those values are process-wide and the first init_constants call wins, so an earlier
 * call in the same process would decide what the last test sees.
 */
#include "lib/constants.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Constants, hold_their_fixed_values) {
    EXPECT_EQ(lib::PROTOCOL_VERSION, 8);
    EXPECT_EQ(lib::DEFAULT_LOG_LEVEL, "INFO");
    EXPECT_EQ(lib::LOG_DIR, "/var/log/dtc");
    EXPECT_EQ(lib::LOG_LEVEL, "LOG_LEVEL");
    EXPECT_EQ(lib::LOG_FORMAT, "%(asctime)s - %(name)s - %(levelname)s - %(message)s");
    EXPECT_EQ(lib::FILE_NAME_DATE_PREFIX, "%Y-%m-%d_%H_%M_%S");
    EXPECT_TRUE(lib::CONSOLE_LOGGING);
}

struct NameCase {
    const char* argv0;
    const char* program_name;
};

// Both slash styles separate components. The suffix goes only from the end, in lower or upper
// case, so my.exe.tool stays whole. A path that ends in a slash gives an empty name.
constexpr std::array<NameCase, 6> NAME_CASES{{
    {"/opt/Client_DTC/Kestrune", "Kestrune"},
    {"Kestrune", "Kestrune"},
    {"C:\\Quorvane\\Client_DTC\\Kestrune.exe", "Kestrune"},
    {"./KESTRUNE.EXE", "KESTRUNE"},
    {"/tmp/my.exe.tool", "my.exe.tool"},
    {"/tmp/dir/", ""},
}};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.argv0; }

class ProgramNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProgramNames, are_the_last_path_component_without_a_trailing_exe) {
    EXPECT_EQ(lib::program_name_from(GetParam().argv0), GetParam().program_name);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramNames, ::testing::ValuesIn(NAME_CASES));

TEST(Constants, are_set_once_from_the_command_line) {
    const char* first[] = {"/opt/Client_DTC/Kestrune.exe", "-n", "127.0.0.1"};
    lib::init_constants(3, first);
    // Must change nothing: name, log file and arguments all stay those of the first call.
    lib::init_constants("/elsewhere/Other");
    EXPECT_EQ(lib::PROGRAM_NAME, "Kestrune");
    EXPECT_EQ(lib::LOG_FILE, "/var/log/dtc/Kestrune.log");
    EXPECT_EQ(lib::process_arguments(),
              (std::vector<std::string>{"/opt/Client_DTC/Kestrune.exe", "-n", "127.0.0.1"}));
}

}  // namespace
