// The start-up check that something accepts TCP connections where the DTC server should listen.
#pragma once

#include <chrono>
#include <string>

namespace custom_dtc_client {

inline constexpr std::chrono::milliseconds DEFAULT_PROBE_TIMEOUT{5000};

// True when a TCP connection to `host` (an IPv4 address) and `port` opens
// within `timeout`; it is closed at once, and nothing is sent or read, so any
// listener counts. Never fails and logs nothing.
bool check_server_connection(const std::string& host, int port,
                             std::chrono::milliseconds timeout = DEFAULT_PROBE_TIMEOUT);

}  // namespace custom_dtc_client
