// The target of an HTTP request split into its path and its decoded query parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rest {

// The path and the raw query string of a request target ("/a/b?x=1" gives
// "/a/b" and "x=1"); the query is empty when there is no "?".
std::pair<std::string_view, std::string_view> split_target(std::string_view target);

// Decodes one query-string component: "%XY" escapes become their byte, "+"
// becomes a blank, a malformed escape stays as written. Bytes that do not form
// valid UTF-8 become U+FFFD, so every decoded text can be written as JSON.
std::string decode_component(std::string_view text);

// The query parameters of one request, in the order given.
class QueryParams {
public:
    QueryParams() = default;

    // Splits `query` on "&"; the first "=" of a pair separates name and value
    // (a pair without one has an empty value). Empty pairs are skipped.
    static QueryParams parse(std::string_view query);

    // The first value given for `name` (compared exactly, letter case
    // counts); nothing when the parameter is absent.
    std::optional<std::string> first(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace rest
