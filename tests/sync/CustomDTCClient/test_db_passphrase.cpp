// The passphrase setting: environment variable, key file beside the database, built-in default.
#include "CustomDTCClient/db_passphrase.h"
#include "test_support.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace custom_dtc_client::testing {
namespace {

// Leaves the variable as it found it.
class Passphrase : public ::testing::Test {
protected:
    void set_env(const char* value) const { env_.set(value); }

    // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at the
    // end of the statement, so the content is on disk before the passphrase is read.
    void write_key_file(const std::string& content) {
        std::ofstream(dir / std::string(PASSPHRASE_FILE_NAME), std::ios::binary) << content;
    }

    // Declaration order matters: db_file is built from dir, so dir has to come first.
    ScratchDir dir;
    std::filesystem::path db_file = dir / "trades.db";
    // Starts from null, so that a value set in the developer's shell cannot win over the key file
    // or the default.
    ScopedEnv env_{std::string(PASSPHRASE_ENV_VAR), nullptr};
};

TEST_F(Passphrase, default_has_the_url_safe_base64_form) {
    const std::string_view p = default_database_passphrase();
    // 96 characters with a single '=' correspond to 71 bytes: 23 full groups of three give 92
    // characters, and the last two bytes give three more plus the padding.
    ASSERT_EQ(p.size(), 96u);
    EXPECT_EQ(p.back(), '=');
    for (char c : p.substr(0, 95))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    EXPECT_EQ(database_passphrase(db_file), p);
}

TEST_F(Passphrase, key_file_first_line_without_line_end) {
    write_key_file("from-the-file\r\nsecond line\n");
    EXPECT_EQ(database_passphrase(db_file), "from-the-file");
}

TEST_F(Passphrase, empty_key_file_line_falls_back_to_the_default) {
    // The first line is empty once its "\r" is dropped; the text on the second line must not be
    // taken instead.
    write_key_file("\r\nignored\n");
    EXPECT_EQ(database_passphrase(db_file), default_database_passphrase());
}

TEST_F(Passphrase, environment_wins_over_the_key_file_unless_empty) {
    write_key_file("from-the-file\n");
    set_env("from-the-environment");
    EXPECT_EQ(database_passphrase(db_file), "from-the-environment");
    set_env("");
    EXPECT_EQ(database_passphrase(db_file), "from-the-file");
}

// Forms of a key file that nobody can read, root included: each one is an
// error naming the file, never the default (which would key a second file).
TEST_F(Passphrase, unreadable_key_file_is_an_error_never_the_default) {
    const std::filesystem::path key_file = dir / std::string(PASSPHRASE_FILE_NAME);
    const std::vector<std::pair<const char*, std::function<void()>>> forms = {
        {"a folder", [&] { std::filesystem::create_directory(key_file); }},
        {"a broken link", [&] { std::filesystem::create_symlink(key_file.string() + ".moved-away", key_file); }},
        {"a link to itself", [&] { std::filesystem::create_symlink(key_file, key_file); }},
    };
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        // Clears the previous form. It removes a link itself, not its target, and does nothing in
        // the first round, when there is no key file yet.
        std::filesystem::remove(key_file);
        make();
        try {
            database_passphrase(db_file);
            ADD_FAILURE() << "read an unreadable key file";
        } catch (const std::runtime_error& e) {
            // The text has to match exactly, because std::filesystem::filesystem_error is a
            // std::runtime_error too and would pass on type alone.
            EXPECT_EQ(std::string(e.what()), "cannot read the passphrase file " + key_file.string());
        }
        EXPECT_THROW(DBManager{db_file}, std::runtime_error);
        EXPECT_FALSE(std::filesystem::exists(db_file)) << "no database keyed with the default";
        // The variable is enough even while the key file is unreadable. It must be unset again
        // below, or the next form would return this value instead of throwing.
        set_env("from-the-environment");
        EXPECT_EQ(database_passphrase(db_file), "from-the-environment");
        set_env(nullptr);
    }
}

TEST_F(Passphrase, manager_opens_with_the_setting) {
    write_key_file("file-key\n");
    { DBManager db(db_file); }
    // The manager's own scope has ended, so the file is closed before it is opened directly. The
    // default failing on the same file shows that the key file's text really keyed it.
    EXPECT_NO_THROW(Connection::open_encrypted(db_file, "file-key", OpenMode::existing));
    EXPECT_THROW(Connection::open_encrypted(db_file, default_database_passphrase(), OpenMode::existing),
                 DatabaseError);
}

}  // namespace
}  // namespace custom_dtc_client::testing
