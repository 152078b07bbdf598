// The server's refusal of a journal entries request.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_JOURNAL_ENTRIES_REJECT_FIELDS(X)  \
    X(RequestID, request_id)                  \
    X(RejectText, reject_text)
DTC_DECLARE_RECORD(JournalEntriesReject, JOURNAL_ENTRIES_REJECT, DTC_JOURNAL_ENTRIES_REJECT_FIELDS);
#undef DTC_JOURNAL_ENTRIES_REJECT_FIELDS

}  // namespace dtc
