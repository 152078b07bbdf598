// The start-up check that something accepts TCP connections where the DTC server should listen.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace custom_dtc_client {

inline constexpr std::chrono::milliseconds DEFAULT_PROBE_TIMEOUT{5000};

// True when a TCP connection to `host` (an IPv4 address) and `port` opens
// within `timeout`; it is closed at once, and nothing is sent or read, so any
// listener counts. Never fails and logs nothing.
bool check_server_connection(const std::string& host, int port,
                             std::chrono::milliseconds timeout = DEFAULT_PROBE_TIMEOUT);

// Read only when set, for the end-to-end tests, which run side by side,
// each with a server of its own on a port of its own: the port to probe
// instead of `shipped_port`, a whole number from 1 to 65535.
inline constexpr std::string_view TEST_PROBE_PORT_ENV = "KESTRUNE_TEST_PROBE_PORT";

// `shipped_port`, unless the test-only setting is set to a port; any other
// value is ignored without a word (nothing is logged before the probe).
int probe_port_from_environment(int shipped_port);

}  // namespace custom_dtc_client
