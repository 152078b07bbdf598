// The bridge's JSON answers: the body layout, and the answer of each kind of failure.
#pragma once

#include "lib/error.h"
#include "lib/json_text.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rest {

// One HTTP answer: its status and its JSON body text.
struct JsonAnswer {
    unsigned status = 200;
    std::string body;
};

// The layout of every body: keys sorted, one member or element per line
// indented by two blanks per level, ": " after keys, ASCII only, a final
// line break.
std::string json_body(const lib::Json& value);

inline constexpr std::string_view NOT_FOUND_TEXT =
    "404 Not Found: The requested URL was not found on the server. If you entered the URL manually please "
    "check your spelling and try again.";

// No route serves the requested path.
class NotFoundError : public std::runtime_error {
public:
    NotFoundError() : std::runtime_error(std::string(NOT_FOUND_TEXT)) {}
};

// Each handler logs the error's text at ERROR, then answers
// {"error": {"message", "status", "type"}, "success": false}.
JsonAnswer handle_invalid_arguments_error(const lib::InvalidArgumentsError& error);  // 400, own text
JsonAnswer handle_method_not_allowed_error(const lib::MethodNotAllowedError& error);  // 405, fixed text
JsonAnswer handle_not_found(const NotFoundError& error);                                // 404, own text
JsonAnswer handle_request_timeout(const lib::RequestTimeoutError& error);              // 408, fixed text
JsonAnswer handle_unexpected_error(const std::exception& error);                       // 500, fixed text

// The answer of the handler that serves the error's type, the general one
// taking every error the others do not (LogonError and send failures included).
JsonAnswer answer_for_error(std::exception_ptr error);

}  // namespace rest
