/*
 * Derives the program name and log path from argument zero and keeps them with the arguments. Both
 * init_constants overloads go through initialise, where one shared flag lets just the first call
 * set the values.
 */
#include "lib/constants.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace lib {

namespace {

// Written once by init_constants, before other threads start; read-only after.
std::string program_name_value;
// Until initialise runs this is "/var/log/dtc/.log", the path for an empty name.
std::string log_file_value = log_file_for("");
std::vector<std::string> arguments_value;
std::once_flag initialised;

bool ends_with_exe(std::string_view name) {
    constexpr std::string_view extension = ".exe";
    if (name.size() < extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        // tolower is undefined for a negative char, hence the cast.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

void initialise(std::vector<std::string> arguments) {
    std::call_once(initialised, [&] {
        // Must come before the move below, which takes away the text the name is read from.
        program_name_value = program_name_from(arguments.empty() ? std::string_view{} : arguments.front());
        log_file_value = log_file_for(program_name_value);
        arguments_value = std::move(arguments);
    });
}

}  // namespace

const std::string& PROGRAM_NAME = program_name_value;
const std::string& LOG_FILE = log_file_value;

std::string program_name_from(std::string_view argv0) {
    const std::size_t slash = argv0.find_last_of("/\\");
    // "/opt/bin/Feed.EXE" gives "Feed.EXE" here and "Feed" after the next step.
    std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
    if (ends_with_exe(name)) name.remove_suffix(4);
    return std::string(name);
}

std::string log_file_for(std::string_view program_name) {
    std::string path(LOG_DIR);
    path += '/';
    path += program_name;
    path += ".log";
    return path;
}

void init_constants(int argc, const char* const argv[]) {
    std::vector<std::string> arguments;
    // A null entry becomes an empty text, since a std::string cannot be built from a null pointer.
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    initialise(std::move(arguments));
}

void init_constants(std::string_view argv0) { initialise({std::string(argv0)}); }

const std::vector<std::string>& process_arguments() { return arguments_value; }

}  // namespace lib
