/*
 * Checks the framing of a received payload, reads a message's type and formats a frame as a record
 * line. check_frame yields both a problem and the text to parse, and the two are independent: a
 * frame with a problem may still have parsable text.
 */
#include "dtc_server/received_frame.h"

namespace dtc_test {

std::string_view problem_text(FrameProblem problem) {
    switch (problem) {
        case FrameProblem::none: return "";
        case FrameProblem::binary_frame: return "binary frame";
        case FrameProblem::no_trailing_nul: return "no trailing NUL";
        case FrameProblem::extra_nul: return "NUL before the end of the frame";
    }
    return "";
}

// The returned json_text is a view into payload, so the payload must outlive it.
FrameCheck check_frame(std::string_view payload, bool text_opcode) {
    FrameCheck check;
    const bool ends_in_nul = !payload.empty() && payload.back() == '\0';
    const std::string_view body = ends_in_nul ? payload.substr(0, payload.size() - 1) : payload;
    // Only one trailing NUL was removed, so a payload ending in two counts as having one inside.
    const bool nul_inside = body.find('\0') != std::string_view::npos;

    if (!ends_in_nul) check.problem = FrameProblem::no_trailing_nul;
    else if (nul_inside) check.problem = FrameProblem::extra_nul;
    // A frame that merely lacks its NUL still gives its text.
    if (!nul_inside) check.json_text = body;
    // A frame of the wrong opcode is named as such even when its bytes are well formed.
    if (!text_opcode && check.problem == FrameProblem::none) check.problem = FrameProblem::binary_frame;
    return check;
}

int ReceivedFrame::type() const {
    if (!message.is_object()) return -1;
    auto it = message.find("Type");
    if (it == message.end() || !it->is_number_integer()) return -1;
    return it->get<int>();
}

std::string record_line(const ReceivedFrame& frame) {
    Json line = Json::object();
    line["seq"] = frame.seq;
    line["connection"] = frame.connection;
    line["opcode"] = frame.text ? "text" : "binary";
    line["problem"] = problem_text(frame.problem);
    line["text"] = frame.payload;
    // A strict dump throws on invalid UTF-8; the second dump substitutes replacement characters,
    // and "hex" keeps the exact bytes.
    try {
        return line.dump(-1, ' ', true);
    } catch (const Json::type_error&) {
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned char c : frame.payload) {
            hex.push_back(digits[c >> 4]);
            hex.push_back(digits[c & 0xF]);
        }
        line["hex"] = hex;
        return line.dump(-1, ' ', true, Json::error_handler_t::replace);
    }
}

}  // namespace dtc_test
