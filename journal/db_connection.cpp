/*
 * Opens SQLCipher connections and keeps derived keys in a process-wide cache, so that repeated
 * opens skip the slow derivation. An open fetches the passphrase, reads the file's salt, finds or
 * derives the key and tries it in raw form; a new key is cached after the schema read has proved
 * it. Without a salt, or when the raw key is refused, the passphrase itself is used. Cache and
 * counters share one mutex, which is not held while deriving or opening, so two threads may derive
 * the same key at once, at the cost of time alone.
 */
#include "db_connection.h"

#include "db_passphrase.h"

#include <sqlite3.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qv {

namespace {

constexpr int KEY_BYTES = 32;
constexpr int SALT_BYTES = 16;
// Must equal kdf_iter in CIPHER_SETTINGS, just as the hash in derive_key must match the KDF
// algorithm there; otherwise the key derived here differs from SQLCipher's own and is refused.
constexpr int KDF_ITERATIONS = 256000;

// Issued right after the key, in this order, by both programs.
constexpr const char* CIPHER_SETTINGS[] = {
    "PRAGMA cipher_page_size = 4096;",
    "PRAGMA kdf_iter = 256000;",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA512;",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA512;",
    "PRAGMA cipher_use_hmac = ON;",
};

using Salt = std::array<unsigned char, SALT_BYTES>;

// Key material wiped from memory when it goes out of scope.
template <std::size_t N>
struct Secret {
  std::array<unsigned char, N> bytes{};
  // OPENSSL_cleanse is used because a plain memset just before the end of an object's life may be
  // optimised away.
  ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};
using DerivedKey = Secret<KEY_BYTES>;

struct SecretText {
  std::string text;
  ~SecretText() {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  }
};

// Holds what a cached key depends on besides its file: the salt, and a digest that lets
// passphrases be compared without keeping the passphrase here.
struct CachedKey {
  QByteArray passphrase_digest;
  Salt salt{};
  DerivedKey key;
};

class DerivedKeys {
 public:
  // A hit needs the same file, digest and salt, so a changed passphrase or a re-created file
  // counts as a miss. The key is copied out under the lock, and a later forget cannot affect the
  // caller's copy.
  bool find(const QString& file, const QByteArray& digest, const Salt& salt, DerivedKey& out) {
    std::lock_guard lock(mutex_);
    const auto it = keys_.constFind(file);
    if (it == keys_.cend() || (*it)->passphrase_digest != digest || (*it)->salt != salt) return false;
    out.bytes = (*it)->key.bytes;
    return true;
  }
  // The entry is filled before the lock is taken, and inserting replaces an older entry for the
  // same file.
  void store(const QString& file, const QByteArray& digest, const Salt& salt, const DerivedKey& key) {
    auto entry = std::make_shared<CachedKey>();
    entry->passphrase_digest = digest;
    entry->salt = salt;
    entry->key.bytes = key.bytes;
    std::lock_guard lock(mutex_);
    keys_.insert(file, std::move(entry));
  }
  void forget(const QString& file) {
    std::lock_guard lock(mutex_);
    keys_.remove(file);
  }
  void forget_all() {
    std::lock_guard lock(mutex_);
    keys_.clear();
  }
  void count(long long KeyedOpenCounts::*which) {
    std::lock_guard lock(mutex_);
    ++(counts_.*which);
  }
  KeyedOpenCounts counts() {
    std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  std::mutex mutex_;
  // The values are pointers, so when the table grows it moves pointers and leaves no stray copies
  // of key bytes behind.
  QHash<QString, std::shared_ptr<CachedKey>> keys_;
  KeyedOpenCounts counts_;
};

// A local static is built once, on first use, even when several threads arrive together.
DerivedKeys& derived_keys() {
  static DerivedKeys keys;
  return keys;
}

std::optional<Salt> read_salt(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Salt salt{};
  // A file shorter than 16 bytes, such as a new one, has no salt yet; the caller then takes the
  // passphrase route.
  if (file.read(reinterpret_cast<char*>(salt.data()), SALT_BYTES) != SALT_BYTES) return std::nullopt;
  return salt;
}

void derive_key(const std::string& passphrase, const Salt& salt, DerivedKey& out) {
  if (PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(), SALT_BYTES,
                        KDF_ITERATIONS, EVP_sha512(), KEY_BYTES, out.bytes.data()) != 1) {
    throw DbError(SQLITE_ERROR, "key derivation failed");
  }
}

// SQLCipher's raw-key form: x'<key hex><salt hex>'.
void raw_key_text(const DerivedKey& key, const Salt& salt, SecretText& out) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  // Room for x' and the closing quote plus two digits per byte: 3 + 2 * 48 = 99 characters.
  // Reserving it up front avoids a reallocation that would leave part of the key in freed memory.
  out.text.reserve(3 + 2 * (KEY_BYTES + SALT_BYTES));
  out.text = "x'";
  for (unsigned char b : key.bytes) {
    // High half first: 0xA5 gives index 10, "A", then index 5, "5".
    out.text.push_back(HEX[b >> 4]);
    out.text.push_back(HEX[b & 0xF]);
  }
  for (unsigned char b : salt) {
    out.text.push_back(HEX[b >> 4]);
    out.text.push_back(HEX[b & 0xF]);
  }
  out.text.push_back('\'');
}

// Takes either key form, since SQLCipher recognises the x'...' shape as a raw key and derives from
// anything else. The key and the settings must precede the first read, because they decide how
// page 1 is decrypted.
Connection open_with_key(const QString& path, const std::string& key) {
  Connection conn = Connection::open(path);
  conn.set_busy_timeout(BUSY_TIMEOUT_MS);
  conn.check(sqlite3_key(conn.handle(), key.data(), static_cast<int>(key.size())));
  for (const char* setting : CIPHER_SETTINGS) conn.exec(setting);
  // The first read of page 1 is where a wrong key shows.
  conn.exec("SELECT count(*) FROM sqlite_master;");
  return conn;
}

}  // namespace

Connection open_keyed_connection(const QString& file_path) {
  DerivedKeys& keys = derived_keys();
  SecretText passphrase{database_passphrase(file_path)};
  const QByteArray digest =
      QCryptographicHash::hash(QByteArrayView(passphrase.text.data(), static_cast<qsizetype>(passphrase.text.size())),
                               QCryptographicHash::Sha256);

  if (const std::optional<Salt> salt = read_salt(file_path)) {
    QString file_id = QFileInfo(file_path).canonicalFilePath();
    // The canonical path lets links and different spellings share one entry; it is empty when the
    // file has vanished since the salt was read, hence the absolute path.
    if (file_id.isEmpty()) file_id = QFileInfo(file_path).absoluteFilePath();
    DerivedKey key;
    const bool derived_now = !keys.find(file_id, digest, *salt, key);
    if (derived_now) {
      derive_key(passphrase.text, *salt, key);
      keys.count(&KeyedOpenCounts::derivations);
    }
    SecretText raw_key;
    raw_key_text(key, *salt, raw_key);
    try {
      Connection conn = open_with_key(file_path, raw_key.text);
      // Stored after the open has succeeded, so a refused new key does not enter the cache.
      if (derived_now) keys.store(file_id, digest, *salt, key);
      keys.count(&KeyedOpenCounts::raw_key_opens);
      return conn;
    } catch (const DbError& e) {
      // Only a refused key is worth a second try; a busy or unreadable file
      // would fail the same way again.
      if (e.code() != SQLITE_NOTADB) throw;
      // Drops a cached key that the file refused, so the next open derives afresh instead of
      // repeating the failure.
      keys.forget(file_id);
    }
  }

  // No salt yet (a new or empty file) or the derived key was refused.
  keys.count(&KeyedOpenCounts::passphrase_opens);
  return open_with_key(file_path, passphrase.text);
}

KeyedOpenCounts keyed_open_counts() { return derived_keys().counts(); }

void forget_derived_keys() { derived_keys().forget_all(); }

}  // namespace qv
