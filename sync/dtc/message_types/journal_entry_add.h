// The addition of a dated entry to the trading journal.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_JOURNAL_ENTRY_ADD_FIELDS(X)  \
    X(JournalEntry, journal_entry)       \
    X(DateTime, date_time)
DTC_DECLARE_RECORD(JournalEntryAdd, JOURNAL_ENTRY_ADD, DTC_JOURNAL_ENTRY_ADD_FIELDS);
#undef DTC_JOURNAL_ENTRY_ADD_FIELDS

}  // namespace dtc
