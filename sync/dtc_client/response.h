// The replies collected for one waiting request, and when they make a complete answer.
#pragma once

#include "dtc/message_types/record.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <vector>

namespace dtc_client {

using MessagePtr = std::shared_ptr<const dtc::MessageRecord>;

// Null, false, 0 and the empty text are false; every other value is true.
bool json_truth(const lib::Json& value);

// One entry of the table of waiting requests. Not locked itself: every field
// is read and written under the table's lock.
class Response {
public:
    explicit Response(std::int64_t request_id);

    // Appends a reply. The first true total is kept; a true final flag sticks.
    void new_message(MessagePtr message, const lib::Json& total_number_messages = nullptr,
                     const lib::Json& is_final_message = nullptr);

    // Final flag seen, or a true total equal to the number collected.
    bool is_complete() const;

    std::int64_t request_id;
    std::vector<MessagePtr> messages;
    lib::Json total_number_messages;  // null until the first true total arrives
    bool is_final_message = false;

    // Signalled, under the table's lock, when the entry becomes complete.
    std::condition_variable completed;
};

}  // namespace dtc_client
