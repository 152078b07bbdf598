#include "CustomDTCClient/custom_dtc_client.h"

#include "CustomDTCClient/account_balance.h"
#include "CustomDTCClient/config.h"
#include "CustomDTCClient/display_form.h"
#include "CustomDTCClient/dtc_dates.h"
#include "CustomDTCClient/my_generic_message.h"
#include "CustomDTCClient/position_update.h"
#include "CustomDTCClient/program_folder.h"
#include "CustomDTCClient/trade_accounts.h"
#include "dtc/util/message_util.h"
#include "lib/constants.h"
#include "lib/logging.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace custom_dtc_client {

namespace {

constexpr std::string_view SIMULATED_PREFIX = "Sim";

// Why an account's rows stay unmerged this cycle, for its WARNING line.
const char* unmerged_reason(HistoryAnswers::State state) {
    switch (state) {
        case HistoryAnswers::State::arriving:
            return "son historique arrivait encore au terme de l'attente";
        case HistoryAnswers::State::interrupted:
            return "la connexion s'est fermée pendant la réception de son historique";
        case HistoryAnswers::State::not_stored:
            return "une erreur de base de données l'en a empêché";
        case HistoryAnswers::State::whole:
        case HistoryAnswers::State::stopped:
            break;
    }
    return "";
}

// The one ERROR line of a database error that concerns the account this cycle.
void log_database_error(const std::string& account, const std::string& error) {
    lib::log_error("[CustomDTCClient] Erreur de base de données pour le compte %s : %s", account, error);
}

void log_unmerged(const std::string& account, HistoryAnswers::State state) {
    lib::log_warning("[CustomDTCClient] Compte " + account + " non fusionné ce cycle : " + unmerged_reason(state));
}

}  // namespace

ClientSettings ClientSettings::shipped() {
    return ClientSettings{program_folder() / DB_NAME, cycle_pauses_from_environment(),
                          silence_limit_from_environment()};
}

CustomDTCClient::CustomDTCClient(std::string symbol_, std::string trade_account_, std::int64_t start_unix_ts_,
                                 std::int64_t request_id_)
    : CustomDTCClient(lib::process_arguments(), ClientSettings::shipped(), std::move(symbol_),
                      std::move(trade_account_), start_unix_ts_, request_id_) {}

CustomDTCClient::CustomDTCClient(std::vector<std::string> argv, ClientSettings settings, std::string symbol_,
                                 std::string trade_account_, std::int64_t start_unix_ts_, std::int64_t request_id_)
    // The engine reads and checks the command line first, so a refused
    // command line never creates the database.
    : dtc_client::DTCClient(std::move(argv), dtc_client::MessageHandler{}, dtc_client::PostLoginRoutine{}),
      symbol(std::move(symbol_)),
      trade_account(std::move(trade_account_)),
      start_unix_ts(start_unix_ts_),
      request_id(request_id_),
      db(std::move(settings.db_path)),
      pauses_(settings.pauses),
      answers_(pauses_.answer_quiet, pauses_.answer_quiet_unconfirmed),
      handler_(db, &answers_) {
    set_silence_limit(settings.silence_limit);
}

CustomDTCClient::~CustomDTCClient() {
    wake_pauses();
    // Before any member goes: the workers and the thread use db and handler_.
    join_workers();
}

void CustomDTCClient::wake_pauses() {
    {
        std::lock_guard hold(pause_mutex_);
        closing_ = true;
    }
    pause_wakeup_.notify_all();
    answers_.stop();
    db.stop();
    handler_.stop();
}

bool CustomDTCClient::pause(std::chrono::milliseconds duration) {
    std::unique_lock hold(pause_mutex_);
    return !pause_wakeup_.wait_for(hold, duration, [this] { return closing_ || stopping(); });
}

// ---------------------------------------------------------------- hooks

void CustomDTCClient::handle_message(dtc_client::MessagePtr message) { on_message_thread(message); }

void CustomDTCClient::post_login() { post_login_thread(); }

void CustomDTCClient::on_stopping() { wake_pauses(); }

void CustomDTCClient::before_hand_off(const dtc::MessageRecord& message) {
    const auto request_id = dtc::integral_value(message.get("RequestID"));
    if (!request_id) return;
    switch (message.message_type()) {
        case MESSAGE_TYPE_HISTORICAL_TRADES_RESPONSE:
            answers_.trade_received(*request_id);
            break;
        case MESSAGE_TYPE_HISTORICAL_TRADES_REJECT:
            answers_.request_rejected(*request_id);
            break;
        default:
            // A balance, a position or their rejects: what the platform answered after the history it was asked first.
            answers_.reply_received(*request_id);
            break;
    }
}

void CustomDTCClient::on_close() {
    DTCClient::on_close();
    answers_.connection_lost();
}

void CustomDTCClient::on_message_thread(const dtc_client::MessagePtr& message) {
    if (message) handler_.on_message_thread(*message);
}

// ---------------------------------------------------------------- requests

std::vector<std::string> CustomDTCClient::get_trade_accounts() {
    request_id += 1;
    const TradeAccountsRequest request(request_id);
    std::vector<lib::Json> answers;
    try {
        answers = request_response(request_id, request).value_or(std::vector<lib::Json>{});
    } catch (const std::exception& error) {
        // A stop ends the wait: no error of the server's.
        if (!stopping()) lib::log_error("Erreur lors de la récupération des comptes : %s", error.what());
        return {};
    }
    std::vector<std::string> accounts;
    for (const auto& answer : answers) {
        const auto found = answer.is_object() ? answer.find("TradeAccount") : answer.end();
        if (found == answer.end() || !found->is_string()) continue;
        const auto& name = found->get_ref<const std::string&>();
        if (name.empty() || std::find(accounts.begin(), accounts.end(), name) != accounts.end()) continue;
        accounts.push_back(name);
    }
    return accounts;
}

void CustomDTCClient::send_json_message(const lib::OrderedJson& map) { send(MyGenericMessage(map)); }

// ---------------------------------------------------------------- synchronisation thread

void CustomDTCClient::post_login_thread() {
    lib::log_info("[CustomDTCClient] post_login_thread started");
    const std::vector<std::string> accounts = get_trade_accounts();
    if (stopping()) return;
    lib::log_info("Liste des comptes de trading récupérés : %s", display_form(accounts));

    std::vector<std::string> real_accounts;
    unrecorded_.clear();  // an earlier thread's accounts are recorded afresh below
    for (const auto& account : accounts) {
        if (std::string_view(account).starts_with(SIMULATED_PREFIX)) {
            lib::log_info("Compte simulé détecté (ignorer) : %s", account);
            continue;
        }
        real_accounts.push_back(account);
        if (const auto error = record_account(account)) {
            log_database_error(account, *error);
            unrecorded_.push_back(account);
        }
    }

    try {
        while (!stopping())
            if (!run_cycle(real_accounts)) return;
    } catch (const WriteStopped&) {
        // The client stops: a merge or the emptying of trades_temp ended
        // between two steps, each a whole file, and the next run goes on.
    }
}

std::optional<std::string> CustomDTCClient::record_account(const std::string& account) {
    try {
        db.insert_account(lib::Json{{"trade_account", account}});
    } catch (const DatabaseError& error) {
        return error.what();
    }
    lib::log_info("Compte inséré dans DB : %s", account);
    return std::nullopt;
}

bool CustomDTCClient::run_cycle(const std::vector<std::string>& real_accounts) {
    lib::log_info("[CustomDTCClient] Début d'un nouveau cycle de synchronisation globale");
    // A connection that met a read-only file, a file it could not open or an
    // I/O error keeps failing even once the cause is gone; this cycle works
    // on a fresh one.
    db.renew_connection_if_needed();
    // Before trades_temp is emptied: from now on no trade of an earlier
    // request is staged, so what the merges read is this cycle's alone.
    answers_.begin_cycle();
    // The database errors met before the requests go out, by account; each
    // is told at the account's merge, which it prevents.
    std::map<std::string, std::string> early_errors;
    std::optional<std::string> clear_error;
    try {
        db.clear_trades_temp();
    } catch (const DatabaseError& error) {
        // The earlier cycle's trades are still there: no account can be merged.
        clear_error = error.what();
    }
    // An account the database refused earlier is recorded as soon as it can be.
    std::erase_if(unrecorded_, [&](const std::string& account) {
        const auto error = record_account(account);
        if (error) early_errors.emplace(account, *error);
        return !error;
    });

    std::vector<std::int64_t> history_requests;
    for (const auto& account : real_accounts) {
        request_id += 1;
        lib::OrderedJson history = lib::OrderedJson::object();
        history["Type"] = MESSAGE_TYPE_HISTORICAL_TRADES_REQUEST;
        history["RequestID"] = request_id;
        history["Symbol"] = symbol;
        history["TradeAccount"] = account;
        history["StartDateTime"] = unix_timestamp_to_dtc_days(static_cast<double>(start_unix_ts));
        // Followed before it goes out: its first trades may come back at once.
        answers_.expect(request_id, account);
        if (clear_error) answers_.store_failed(account, *clear_error);
        if (const auto early = early_errors.find(account); early != early_errors.end())
            answers_.store_failed(account, early->second);
        history_requests.push_back(request_id);
        send_json_message(history);
        lib::log_info("[CustomDTCClient] HISTORICAL_TRADES_REQUEST envoyé pour compte " + account + " : " +
                      display_form(history));
        if (!pause(pauses_.history_request)) return false;

        // The records' own texts, read back in order, are what goes out; their
        // replies tell when an in-order platform has sent the whole history.
        request_id += 1;
        answers_.follow(history_requests.back(), request_id);
        send_json_message(lib::OrderedJson::parse(AccountBalanceRequest(request_id, account).to_JSON()));
        lib::log_info("[CustomDTCClient] ACCOUNT_BALANCE_REQUEST envoyé pour compte " + account);

        request_id += 1;
        answers_.follow(history_requests.back(), request_id);
        send_json_message(lib::OrderedJson::parse(CurrentPositionsRequest(request_id, symbol, account).to_JSON()));
        lib::log_info("[CustomDTCClient] CURRENT_POSITIONS_REQUEST envoyé pour compte " + account);
    }

    lib::log_info("[CustomDTCClient] Attente de réception des réponses avant sync");
    if (!pause(pauses_.answer_wait)) return false;

    const auto deadline = std::chrono::steady_clock::now() + pauses_.answer_wait_limit;
    for (std::size_t i = 0; i < real_accounts.size(); ++i) {
        const auto merged = merge_account(real_accounts[i], history_requests[i], deadline);
        if (!merged) return false;
        try {
            db.update_statistics(real_accounts[i], 0.0, 0, 0.0);
        } catch (const DatabaseError& error) {
            // One ERROR line per account and cycle: a failed merge has said it already.
            if (*merged) log_database_error(real_accounts[i], error.what());
        }
    }
    if (const std::uint64_t others = answers_.take_other_trades())
        lib::log_info("[CustomDTCClient] Trades reçus hors des requêtes de ce cycle, ignorés : %s", others);

    lib::log_info("[CustomDTCClient] Sync globale terminée");
    return pause(pauses_.between_cycles);
}

std::optional<bool> CustomDTCClient::merge_account(const std::string& account, std::int64_t history_request,
                                                   std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const HistoryAnswers::State state = answers_.wait_for(history_request, deadline);
        if (state == HistoryAnswers::State::stopped) return std::nullopt;
        if (state == HistoryAnswers::State::not_stored) {
            log_database_error(account, answers_.error_of(history_request).value_or(""));
            log_unmerged(account, state);
            return false;
        }
        if (state != HistoryAnswers::State::whole) {
            log_unmerged(account, state);
            return true;
        }
        // A trade may have come between the wait and the merge's lock: then
        // the answer was not whole after all, and the wait goes on.
        try {
            if (db.sync_trades_with_temp_if(account, [&] {
                    return answers_.state_of(history_request, deadline) == HistoryAnswers::State::whole;
                }))
                return true;
        } catch (const DatabaseError& error) {
            // The failing step is rolled back, the steps before it each left a whole file, and the
            // next cycle merges again.
            log_database_error(account, error.what());
            log_unmerged(account, HistoryAnswers::State::not_stored);
            return false;
        }
    }
}

}  // namespace custom_dtc_client
