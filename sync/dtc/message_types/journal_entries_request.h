// The request for the journal entries since a date and time.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_JOURNAL_ENTRIES_REQUEST_FIELDS(X)  \
    X(RequestID, request_id)                   \
    X(StartDateTime, start_date_time)
DTC_DECLARE_RECORD(JournalEntriesRequest, JOURNAL_ENTRIES_REQUEST, DTC_JOURNAL_ENTRIES_REQUEST_FIELDS);
#undef DTC_JOURNAL_ENTRIES_REQUEST_FIELDS

}  // namespace dtc
