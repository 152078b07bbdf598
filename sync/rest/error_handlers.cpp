/*
 * Turns a failure into a log entry and a JSON answer. answer_for_error finds the exception's type
 * by rethrowing it and passes it to the matching handler; each handler pairs it with one ErrorKind
 * constant, and answer builds the body that json_body writes out.
 */
#include "rest/error_handlers.h"

#include "lib/logging.h"

#include <optional>

namespace rest {
namespace {

// One kind of failure answer. A fixed message hides the error's own text,
// which then only reaches the log.
struct ErrorKind {
    unsigned status;
    std::string_view type;
    // When unset, the client reads the error's what() text, so such errors must carry only wording
    // meant for the client.
    std::optional<std::string_view> fixed_message;
};

constexpr ErrorKind INVALID_ARGUMENTS{400, "InvalidArgumentsError", std::nullopt};
constexpr ErrorKind METHOD_NOT_ALLOWED{405, "MethodNotAllowedError", "The request method is not allowed."};
constexpr ErrorKind NOT_FOUND{404, "NotFoundError", std::nullopt};
constexpr ErrorKind REQUEST_TIMEOUT{408, "RequestTimeoutError", "The request timed out."};
constexpr ErrorKind UNEXPECTED{500, "UnexpectedError", "An unexpected error has occurred."};

// For a wrong method on a known path the log gets the text naming the method and path, while the
// client reads only the fixed 405 sentence.
JsonAnswer answer(const ErrorKind& kind, const std::exception& error) {
    lib::log_error(error.what());
    lib::Json body = {
        {"success", false},
        {"error",
         {{"type", kind.type},
          {"message", kind.fixed_message ? std::string(*kind.fixed_message) : std::string(error.what())},
          {"status", kind.status}}},
    };
    return {kind.status, json_body(body)};
}

}  // namespace

std::string json_body(const lib::Json& value) {
    lib::TextForm form;
    form.indent = 2;
    form.item_separator = ",";
    form.key_separator = ": ";
    form.sort_keys = true;
    std::string text = lib::write_json(value, form);
    text += '\n';
    return text;
}

JsonAnswer handle_invalid_arguments_error(const lib::InvalidArgumentsError& error) {
    return answer(INVALID_ARGUMENTS, error);
}
JsonAnswer handle_method_not_allowed_error(const lib::MethodNotAllowedError& error) {
    return answer(METHOD_NOT_ALLOWED, error);
}
JsonAnswer handle_not_found(const NotFoundError& error) { return answer(NOT_FOUND, error); }
JsonAnswer handle_request_timeout(const lib::RequestTimeoutError& error) { return answer(REQUEST_TIMEOUT, error); }
JsonAnswer handle_unexpected_error(const std::exception& error) { return answer(UNEXPECTED, error); }

// Needs a non-null pointer, as std::rethrow_exception requires. The clauses are tried from top to
// bottom, so std::exception, a base of the types before it, has to stay behind them or those
// failures would become a 500 too.
JsonAnswer answer_for_error(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const lib::InvalidArgumentsError& e) {
        return handle_invalid_arguments_error(e);
    } catch (const lib::MethodNotAllowedError& e) {
        return handle_method_not_allowed_error(e);
    } catch (const lib::RequestTimeoutError& e) {
        return handle_request_timeout(e);
    } catch (const NotFoundError& e) {
        return handle_not_found(e);
    } catch (const std::exception& e) {
        return handle_unexpected_error(e);
    } catch (...) {
        // A thrown value that is no std::exception has no what(), so a runtime_error made here
        // gives the log its text.
        return handle_unexpected_error(std::runtime_error("unknown error"));
    }
}

}  // namespace rest
