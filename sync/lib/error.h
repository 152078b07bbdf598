// The client's error types: each carries only its message text.
#pragma once

#include <stdexcept>
#include <string>

namespace lib {

// Base class for exceptions in this module. Its what() is exactly the message
// it was given; a handler that needs a status or a name takes it from the type.
class ClientError : public std::runtime_error {
public:
    explicit ClientError(const std::string& message);
};

// The caller's arguments are unusable.
class InvalidArgumentsError : public ClientError {
public:
    InvalidArgumentsError();  // "Invalid Arguments Error"
    explicit InvalidArgumentsError(const std::string& message);
};

// The client is not logged on, or the server refused the logon.
class LogonError : public ClientError {
public:
    LogonError();  // "Logon Error"
    explicit LogonError(const std::string& message);
};

// The bridge was asked for a method it does not serve.
class MethodNotAllowedError : public ClientError {
public:
    MethodNotAllowedError();  // "Method Not Allowed Error"
    explicit MethodNotAllowedError(const std::string& message);
};

// A request did not receive its complete answer in time.
class RequestTimeoutError : public ClientError {
public:
    RequestTimeoutError();  // "Timed out waiting for a response."
    explicit RequestTimeoutError(const std::string& message);
};

}  // namespace lib
