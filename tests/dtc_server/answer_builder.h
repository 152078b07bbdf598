// The messages the test server answers a request with, built from the scenario (before form, delay and copies).
#pragma once

#include <cstdint>
#include <vector>

#include "dtc_server/scenario.h"

namespace dtc_test {

// The built-in answer to a request of type 6, 400, 10100, 601, 305, 500, 506, 603 or 303, or to any type whose
// policy names a reject text or canned messages; empty for every other type. Each message carries the
// request's "RequestID" as received. Session requests (1, 3) and subscriptions (101, 102) are not answered here.
std::vector<Json> build_answer(const Scenario& scenario, const Json& request);

// The reject type that answers a request type (10100 -> 10101, 601 -> 602, ...), or 0 when there is none.
int reject_type_for(int request_type);

Json logon_response(const Scenario& scenario);
Json server_heartbeat(std::int64_t unix_seconds);

// One streamed update: the template with the subscription's "SymbolID" (as the request gave it) put in;
// a request without one leaves the template's own.
Json stream_update(const Json& update_template, const Json& symbol_id);

}  // namespace dtc_test
