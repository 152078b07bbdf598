/*
 * Throws each client error with and without a message and compares the text that a handler reads.
 * The table stores the throws as callables, and two helpers run them and catch by different base
 * classes, so the tests cover both the inheritance and the message.
 */
#include "lib/error.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

// A type cannot be stored as a table value, so each row wraps its throw expressions in lambdas and
// one test body serves them all.
struct ErrorCase {
    const char* type;
    std::function<void()> raise_default;
    std::function<void(const std::string&)> raise_with;
    const char* default_text;
};

const std::array<ErrorCase, 4> ERROR_CASES{{
    {"InvalidArgumentsError", [] { throw lib::InvalidArgumentsError(); },
     [](const std::string& m) { throw lib::InvalidArgumentsError(m); }, "Invalid Arguments Error"},
    {"LogonError", [] { throw lib::LogonError(); }, [](const std::string& m) { throw lib::LogonError(m); },
     "Logon Error"},
    {"MethodNotAllowedError", [] { throw lib::MethodNotAllowedError(); },
     [](const std::string& m) { throw lib::MethodNotAllowedError(m); }, "Method Not Allowed Error"},
    {"RequestTimeoutError", [] { throw lib::RequestTimeoutError(); },
     [](const std::string& m) { throw lib::RequestTimeoutError(m); }, "Timed out waiting for a response."},
}};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.type; }

class ClientErrors : public ::testing::TestWithParam<ErrorCase> {};

// Catches nothing but ClientError: a type that stopped deriving from it would escape and fail the
// test. The text is copied into the returned string before the exception is destroyed.
std::string text_as_client_error(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const lib::ClientError& e) {
        return e.what();
    }
    // Matches no expected text, so a callable that fails to throw is noticed.
    return "<nothing raised>";
}

std::string text_as_std_exception(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<nothing raised>";
}

TEST_P(ClientErrors, without_message_reads_its_default) {
    EXPECT_EQ(text_as_client_error(GetParam().raise_default), GetParam().default_text);
    EXPECT_EQ(text_as_std_exception(GetParam().raise_default), GetParam().default_text);
}

TEST_P(ClientErrors, with_message_reads_exactly_that_message) {
    const auto raise = [&] { GetParam().raise_with("Select live or simulated mode"); };
    EXPECT_EQ(text_as_client_error(raise), "Select live or simulated mode");
    EXPECT_EQ(text_as_std_exception(raise), "Select live or simulated mode");
    // An empty message must stay empty, so the default text cannot be chosen by testing whether
    // the message is empty.
    const auto raise_empty = [&] { GetParam().raise_with(""); };
    EXPECT_EQ(text_as_client_error(raise_empty), "");
}

INSTANTIATE_TEST_SUITE_P(EachType, ClientErrors, ::testing::ValuesIn(ERROR_CASES),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(ClientError, needs_a_message_and_carries_it_unchanged) {
    static_assert(!std::is_default_constructible_v<lib::ClientError>);
    static_assert(std::is_base_of_v<std::runtime_error, lib::ClientError>);
    // what() returns a C string; EXPECT_EQ would compare the two pointers instead of the
    // characters.
    EXPECT_STREQ(lib::ClientError("boom").what(), "boom");
}

}  // namespace
