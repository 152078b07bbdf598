/*
 * Picks the database passphrase by trying the environment, then the key file, then a constant. An
 * empty string from either helper means no setting and passes the choice on, while an unreadable
 * key file throws and ends the search.
 */
#include "CustomDTCClient/db_passphrase.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace custom_dtc_client {

namespace {

constexpr std::string_view DEFAULT_PASSPHRASE =
    "7YTmlSYLUep5BPorz0D5qUYG-mvFXlKp5k3R_Z_EKnKAjNcDVpT1iSP_Cxv9cB1oxW-bLBIwiSalMhqIaUjGxlbT4eDR7xx=";

std::string from_environment() {
    const char* value = std::getenv(std::string(PASSPHRASE_ENV_VAR).c_str());
    return value ? value : "";
}

std::string from_key_file(const std::filesystem::path& db_file) {
    const std::filesystem::path key_file = db_file.parent_path() / PASSPHRASE_FILE_NAME;
    const auto unreadable = [&key_file] {
        return std::runtime_error("cannot read the passphrase file " + key_file.string());
    };
    // Anything under the key file's name counts, a broken link included: the
    // user meant it to hold the passphrase.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(key_file, ec);
    // Tested before ec, because a missing file may set ec too and must count as no setting, not as
    // an error.
    if (status.type() == std::filesystem::file_type::not_found) return "";
    if (ec) throw unreadable();
    std::ifstream in(key_file, std::ios::binary);
    if (!in) throw unreadable();
    std::string line;
    std::getline(in, line);
    // An empty file sets eof and fail but not bad, so it gives an empty line and the default
    // applies.
    if (in.bad()) throw unreadable();
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

std::string_view default_database_passphrase() { return DEFAULT_PASSPHRASE; }

std::string database_passphrase(const std::filesystem::path& db_file) {
    if (std::string env = from_environment(); !env.empty()) return env;
    if (std::string file = from_key_file(db_file); !file.empty()) return file;
    return std::string(DEFAULT_PASSPHRASE);
}

}  // namespace custom_dtc_client
