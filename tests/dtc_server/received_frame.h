// One frame the test server received, kept verbatim with the outcome of its framing check.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "dtc_server/scenario.h"

namespace dtc_test {

// A DTC client frame is one text frame holding one JSON object followed by exactly one NUL.
enum class FrameProblem { none, binary_frame, no_trailing_nul, extra_nul };

std::string_view problem_text(FrameProblem problem);

struct FrameCheck {
    FrameProblem problem = FrameProblem::none;
    // The JSON part to parse: the payload without its one trailing NUL. Empty when the frame holds a NUL
    // elsewhere, since then it is no single message (two messages in one frame, for instance).
    std::string_view json_text;
};

FrameCheck check_frame(std::string_view payload, bool text_opcode);

struct ReceivedFrame {
    std::size_t seq = 0;         // 1-based over the server's life
    std::size_t connection = 0;  // 1-based number of the WebSocket connection
    bool text = true;            // opcode
    std::string payload;         // the bytes as received, NUL included
    FrameProblem problem = FrameProblem::none;
    Json message;                // the parsed object, or null when the frame holds no parsable message
    std::chrono::steady_clock::time_point received_at{};  // for benchmarks; tests assert no timings

    // The message's "Type", or -1 when there is none.
    int type() const;
};

// One JSON line for the record file: seq, connection, opcode, problem and the payload as escaped text
// (a NUL shows as \u0000); bytes that are not UTF-8 are given in hexadecimal as well.
std::string record_line(const ReceivedFrame& frame);

}  // namespace dtc_test
