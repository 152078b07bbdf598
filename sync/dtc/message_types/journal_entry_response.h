// The server's report of one journal entry.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_JOURNAL_ENTRY_RESPONSE_FIELDS(X)  \
    X(JournalEntry, journal_entry)            \
    X(DateTime, date_time)                    \
    X(IsFinalResponse, is_final_response)
DTC_DECLARE_RECORD(JournalEntryResponse, JOURNAL_ENTRY_RESPONSE, DTC_JOURNAL_ENTRY_RESPONSE_FIELDS);
#undef DTC_JOURNAL_ENTRY_RESPONSE_FIELDS

}  // namespace dtc
