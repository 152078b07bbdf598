// The synchronisation client's writer of the trades database: schema, received answers, merge of trades by hash.
#pragma once

#include "CustomDTCClient/sqlite_db.h"
#include "CustomDTCClient/write_steps.h"
#include "lib/json_text.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace custom_dtc_client {

// One received trade's trades_temp row: its hash, then the converted values.
using StagedRow = std::vector<Value>;

// Owns the client's one connection to the trades database, shared by the
// synchronisation thread and the message handler threads.
//
// Every operation takes the lock, runs its statements in one transaction (a
// long run of rows in several short ones, below), commits and releases the
// lock; on any error the open transaction is rolled back before the lock is
// released and the error passes to the caller, so a failed operation never
// leaves a transaction open on the shared connection. No
// operation calls another while it holds the lock, which is not reentrant.
//
// The keyed maps are those of the received messages (DTC field names as keys);
// a key that is absent, or null, reads as null. A map that is not an object
// fails with std::invalid_argument.
class DBManager {
public:
    // Opens (creating when missing) the encrypted file with the passphrase
    // setting for `db_path`, applies the cipher, journal and synchronous
    // settings and creates the missing tables and indexes. An existing table
    // keeps its columns. Errors (a file keyed with another passphrase, a
    // folder that cannot be written) pass out unchanged.
    explicit DBManager(std::filesystem::path db_path = "trades.db");
    // `steps`: how long the steps of staging and merging may grow.
    DBManager(std::filesystem::path db_path, std::string passphrase, StepLimits steps = {});

    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    const std::filesystem::path& db_path() const noexcept { return db_path_; }

    // Opens a new connection in place of the current one when an operation
    // has failed, since the last call, with an error a fresh connection may
    // cure: a file that was read-only when the connection opened it (SQLite
    // then keeps it read-only for good, though it may be writable now), a
    // file that could not be opened, an I/O error. True when it did; when
    // the new connection cannot be opened (or set up), the current one stays
    // and the next call tries again. Nothing is logged: the operations that
    // fail say why.
    bool renew_connection_if_needed();

    // Asks the stepped writes (staging, merging, emptying trades_temp) to end
    // at once, from any thread, for a program that stops: the open step is
    // committed and the operation then fails with WriteStopped, leaving the
    // rest to the next run (a merge cut short is finished by the next one).
    // For good: a stepped write begun afterwards fails at once the same way.
    void stop() noexcept { stopped_.store(true); }

    // The seven tables and four indexes, each only when missing.
    void create_tables();

    // Records the account ("trade_account", optional "current_balance" and
    // "base_capital", both 0 when absent) unless it is recorded already; an
    // existing row keeps its balance, base capital and first stamp.
    void insert_account(const lib::Json& account_data);

    // Replaces the account's row of account_balance with the eleven values of
    // a balance map, each as received, and the current stamp.
    void insert_account_balance(const lib::Json& balance_data);

    // Adds one row to positions from the fifteen values of a position map,
    // each as received, and the current stamp.
    void insert_position_update(const lib::Json& position_data);

    // Empties trades_temp at the start of a cycle.
    void clear_trades_temp();

    // Stages one received historical trade in trades_temp under its trade
    // hash: quantity from EntryQuantity, else ExitQuantity (each when not
    // zero), else MaxOpenQuantity; UTC trade time texts; BUY/SELL/UNKNOWN;
    // prices to 4 decimals, profit and commission to 2 (absent counts as 0).
    // A price, profit or commission that is not a number fails
    // (std::invalid_argument) and stores nothing; an unusable time gives null.
    // The hash and the other values are worked out before the lock is taken.
    void insert_trade_temp(const lib::Json& trade_data);

    // The trades_temp row insert_trade_temp stores for a received trade, in
    // column order, worked out without the lock (so that several threads can
    // work out theirs side by side); fails as insert_trade_temp does, or
    // with nlohmann's error for a text that is not UTF-8.
    static StagedRow staged_row(const lib::Json& trade_data);

    // Stages several received trades, each as insert_trade_temp would, in
    // steps bounded by MAX_STEP_ROWS rows and STEP_BUDGET of lock: every
    // commit of the file costs several disk syncs, so a writer draining a
    // queue of answers commits them together, and a long answer still never
    // keeps the journal waiting for the file. A trade whose values cannot be
    // converted is left out and its error text returned (empty when every
    // trade was stored); a database error rolls back the step it occurs in
    // (the steps before it stay) and passes to the caller. When given,
    // `admitted` is asked for each trade (by its index) once the lock is
    // held, so that what it says cannot change before the trade is
    // committed; a trade it refuses is left out, and `staged`, when given,
    // receives how many were committed.
    std::vector<std::string> insert_trades_temp(const std::vector<lib::Json>& trades,
                                                const std::function<bool(std::size_t)>& admitted = {},
                                                std::size_t* staged = nullptr);
    // The same with rows worked out by staged_row.
    void insert_staged_rows(const std::vector<StagedRow>& rows, const std::function<bool(std::size_t)>& admitted = {},
                            std::size_t* staged = nullptr);

    // Stages rows worked out by staged_row over several calls that share
    // steps, for a writer that drains a queue as it fills: each commit
    // rewrites every page its rows touched (trades_temp's hash index spreads
    // them over the whole index), so groups that follow one another join the
    // open step rather than commit one by one. Steps end as
    // insert_trades_temp's do; the lock is held from a step's first row to
    // its commit, so that what `admitted` said of a row cannot change before
    // the row is committed, and is let go as soon as no step is open.
    class Staging {
    public:
        explicit Staging(DBManager& db) : db_(db), hold_(db.lock_, std::defer_lock) {}
        // An open step rolls back.
        ~Staging() = default;
        Staging(const Staging&) = delete;
        Staging& operator=(const Staging&) = delete;

        // Writes the rows `admitted` accepts (asked by index, under the
        // lock), leaving the step open unless it is full. A database error
        // rolls back the open step (its rows of earlier calls too) and
        // passes to the caller; the next call begins a new one.
        void write(const std::vector<StagedRow>& rows, const std::function<bool(std::size_t)>& admitted = {});
        // Commits the open step, if any, and lets go of the lock; an error
        // rolls the step back and passes to the caller.
        void commit();
        // Whether rows are written but not committed yet.
        bool open() const { return steps_ && steps_->open(); }
        // Rows committed so far.
        std::size_t committed() const { return committed_; }

    private:
        // Lets go of the statement, the write and the lock.
        void release() noexcept;
        // Drops the open step's rows and lets go.
        void abandon() noexcept;

        DBManager& db_;
        std::unique_lock<std::mutex> hold_;
        std::optional<SteppedWrite> steps_;
        std::optional<Statement> insert_;
        std::size_t written_ = 0;
        std::size_t committed_ = 0;
    };

    // Merges the account's staged trades into trades:
    // 1. rows of the account whose hash was received take the received values
    //    (their id, hash and annotations stay); a row whose stored values
    //    equal them is not written at all;
    // 2. staged trades of any account whose hash is in no row of trades are
    //    appended in staged order (rows sharing a new hash are all appended);
    // 3. when the account has staged trades, its synchronised rows whose hash
    //    was not received are deleted, except rows carrying an annotation
    //    (remarks, evaluation, emotion_state or screenshot holding a value
    //    other than null or the empty text), which a partial or late answer
    //    must never destroy; hand-entered rows (no hash) are never touched;
    // 4. the account's sync_status row is stamped "SYNCED".
    // What to write is worked out by reading first; the writes then go in
    // steps (as insert_trades_temp's), each a whole file, so the journal
    // never waits long for the lock, and a merge cut short (a kill, a
    // database error, which rolls back its own step and passes to the
    // caller, a stop) is finished by the next one. A merge with little to
    // write is one step, and the status row is in the last one. Each row
    // written costs the same whatever the history's length.
    void sync_trades_with_temp(const std::string& current_account);
    // The same merge, run only when `whole()` still holds once the lock is
    // taken: no staged trade can be written while it is held (it is held
    // for the whole merge), so what the check saw is what the merge reads.
    // False when it did not run.
    bool sync_trades_with_temp_if(const std::string& current_account, const std::function<bool()>& whole);

    // Replaces the account's statistics row with the four values.
    void update_statistics(const std::string& current_account, double closed_pl, std::int64_t total_trades,
                           double filled_qty);

    // Runs `f(Connection&)` under the lock, for reads the operations above do
    // not cover (checks, tools). A transaction `f` leaves open is rolled back.
    template <typename F>
    decltype(auto) with_connection(F&& f) {
        std::lock_guard<std::mutex> hold(lock_);
        struct RollbackOnExit {
            Connection& conn;
            ~RollbackOnExit() { rollback_quietly(conn); }
        } rollback{conn_};
        return std::forward<F>(f)(conn_);
    }

private:
    // Opens the encrypted file and sets it up for this manager's use: the
    // journal and synchronous settings, the cache, the missing tables.
    Connection open_connection() const;
    // In a handler: remembers the exception being handled when it is a
    // database error a fresh connection may cure.
    void note_failure() noexcept;
    // Runs `f`, remembering such an error before it passes to the caller.
    template <typename F>
    decltype(auto) noting_failures(F&& f);
    // One row of received values, in its own transaction.
    void insert_row(const std::string& sql, const std::vector<Value>& values);
    // The merge's statements and commit; the lock is held by the caller.
    void merge_locked(const std::string& current_account);

    std::filesystem::path db_path_;
    // Kept to open a fresh connection; never logged or shown.
    std::string passphrase_;
    Connection conn_;
    std::mutex lock_;
    // An operation met an error a fresh connection may cure.
    std::atomic<bool> needs_new_connection_{false};
    const StepLimits steps_;
    // Under lock_: the stepped writes of staging and merging.
    WritePacer pacer_;
    std::atomic<bool> stopped_{false};
};

// The balance map of a received account-balance message map: its eleven
// stored keys, each null when the message has none; nothing else is passed on.
lib::Json balance_map(const lib::Json& message_map);

// The position map of a received position message map: its fifteen stored
// keys, each null when the message has none (four of them always are).
lib::Json position_map(const lib::Json& message_map);

}  // namespace custom_dtc_client
