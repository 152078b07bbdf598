// Keyed connections to the encrypted trades database, with each file's key derived once per process.
#pragma once

#include "sqlite_db.h"

#include <QString>

namespace qv {

// Every connection waits this long for a lock held by the other program.
inline constexpr int BUSY_TIMEOUT_MS = 5000;

// Opens `file_path` (created when missing), sets the busy time-out, keys it
// and issues the cipher settings before any other statement, then reads the
// schema once so that a wrong key fails here with the database's message.
//
// Deriving the key from the passphrase costs 256000 PBKDF2-HMAC-SHA512
// rounds. The first open of a file derives it from the passphrase and the
// file's salt (its first 16 bytes); later opens of the same file with the same
// passphrase and salt hand the derived key and salt to SQLCipher directly. The
// salt is read at every open, so a re-created file is derived again; when a
// raw-key open is refused, the open is retried with the passphrase itself.
Connection open_keyed_connection(const QString& file_path);

// How the opens of this process went, for tests and benchmarks.
struct KeyedOpenCounts {
  long long derivations = 0;       // keys derived from a passphrase here
  long long raw_key_opens = 0;     // opens keyed with a derived key
  long long passphrase_opens = 0;  // opens keyed with the passphrase itself
};
KeyedOpenCounts keyed_open_counts();

// Drops every derived key kept by this process; the next open of each file
// derives again.
void forget_derived_keys();

}  // namespace qv
