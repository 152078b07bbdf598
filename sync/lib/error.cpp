/*
 * Constructors of the client's exception types. A default constructor supplies a fixed text for
 * its type and the other passes the caller's text on; both go through ClientError to
 * std::runtime_error, so a handler for either base catches these types.
 */
#include "lib/error.h"

namespace lib {

ClientError::ClientError(const std::string& message) : std::runtime_error(message) {}

InvalidArgumentsError::InvalidArgumentsError() : ClientError("Invalid Arguments Error") {}
InvalidArgumentsError::InvalidArgumentsError(const std::string& message) : ClientError(message) {}

LogonError::LogonError() : ClientError("Logon Error") {}
LogonError::LogonError(const std::string& message) : ClientError(message) {}

MethodNotAllowedError::MethodNotAllowedError() : ClientError("Method Not Allowed Error") {}
MethodNotAllowedError::MethodNotAllowedError(const std::string& message) : ClientError(message) {}

RequestTimeoutError::RequestTimeoutError() : ClientError("Timed out waiting for a response.") {}
RequestTimeoutError::RequestTimeoutError(const std::string& message) : ClientError(message) {}

}  // namespace lib
