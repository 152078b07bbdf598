// Helpers shared by the database tests: a scratch folder, rows read back as JSON lines, a variable of the
// environment set for a test.
#pragma once

#include "CustomDTCClient/db_manager.h"
#include "CustomDTCClient/db_values.h"
#include "CustomDTCClient/sqlite_db.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace custom_dtc_client::testing {

inline constexpr const char* TEST_PASSPHRASE = "test-passphrase-0123456789_-=";

// A folder of its own per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "syncdb-";
#ifndef _WIN32
        name += std::to_string(::getpid()) + "-";
#endif
        name += std::to_string(counter++) + "-" + (info ? info->name() : "x");
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An environment variable set (or, given nothing, removed) for as long as
// this lives; its old value comes back afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* value) const {
#ifdef _WIN32
        _putenv_s(name_.c_str(), value ? value : "");
#else
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
#endif
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Every result row of `sql` as one compact JSON object (column order kept).
inline std::vector<std::string> rows_of(Connection& conn, const std::string& sql) {
    std::vector<std::string> rows;
    Statement st = conn.prepare(sql);
    while (st.step()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (int i = 0; i < st.column_count(); ++i) row[st.column_name(i)] = json_from_value(st.column(i));
        rows.push_back(row.dump());
    }
    return rows;
}

inline std::vector<std::string> rows_of(DBManager& db, const std::string& sql) {
    return db.with_connection([&](Connection& conn) { return rows_of(conn, sql); });
}

inline void exec(DBManager& db, const std::string& sql) {
    db.with_connection([&](Connection& conn) { conn.exec(sql); });
}

}  // namespace custom_dtc_client::testing
