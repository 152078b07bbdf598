// The client's constants: protocol version, logging settings and the names formed from the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lib {

inline constexpr int PROTOCOL_VERSION = 8;
inline constexpr std::string_view DEFAULT_LOG_LEVEL = "INFO";
inline constexpr std::string_view LOG_DIR = "/var/log/dtc";
// The name of the environment variable that chooses the log level.
inline constexpr std::string_view LOG_LEVEL = "LOG_LEVEL";
// The program's file name without its folder and without a trailing ".exe";
// empty until init_constants has run.
extern const std::string& PROGRAM_NAME;
// LOG_DIR "/" PROGRAM_NAME ".log".
extern const std::string& LOG_FILE;
inline constexpr std::string_view LOG_FORMAT = "%(asctime)s - %(name)s - %(levelname)s - %(message)s";
inline constexpr std::string_view FILE_NAME_DATE_PREFIX = "%Y-%m-%d_%H_%M_%S";
inline constexpr bool CONSOLE_LOGGING = true;

// Sets PROGRAM_NAME and LOG_FILE from argument zero, and keeps the whole
// command line for the parser. Called once at the start of main, before any
// other thread runs; later calls change nothing.
void init_constants(int argc, const char* const argv[]);
void init_constants(std::string_view argv0);

// The process's arguments, argument zero first, as given to init_constants.
const std::vector<std::string>& process_arguments();

// The text after the last "/" or "\" of `argv0`, without a trailing ".exe"
// (in any letter case).
std::string program_name_from(std::string_view argv0);
std::string log_file_for(std::string_view program_name);

}  // namespace lib
