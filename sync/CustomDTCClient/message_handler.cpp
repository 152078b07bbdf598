#include "CustomDTCClient/message_handler.h"

#include "CustomDTCClient/account_balance.h"
#include "CustomDTCClient/config.h"
#include "CustomDTCClient/display_form.h"
#include "CustomDTCClient/position_update.h"
#include "dtc/enums/message_types.h"
#include "dtc/util/message_util.h"
#include "lib/logging.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace custom_dtc_client {

namespace {

bool is_type(const lib::Json& type, int number) { return type.is_number() && type == number; }

}  // namespace

SyncMessageHandler::SyncMessageHandler(DBManager& db, HistoryAnswers* answers) : db_(db), answers_(answers) {}

void SyncMessageHandler::on_message_thread(const lib::BaseMessageType& message) {
    lib::Json map = message.keyed_map();
    const auto found = map.find("Type");
    const lib::Json type = found == map.end() ? lib::Json() : *found;
    const bool info = lib::log_enabled(lib::LogLevel::INFO);

    if (is_type(type, MESSAGE_TYPE_HISTORICAL_TRADES_RESPONSE)) {
        const auto request = map.find("RequestID");
        const std::optional<std::int64_t> request_id =
            request == map.end() ? std::nullopt : dtc::integral_value(*request);
        bool queued = false;
        try {
            if (info) lib::log_info("[CustomDTCClient] Reçu HISTORICAL_TRADES_RESPONSE : %s", display_form(map));
            stage_trade(map, request_id, queued);
        } catch (const std::exception& error) {
            // Not even queued: the answer's cycle must not take it as written.
            if (!queued && request_id) report_written({&*request_id, 1}, std::string(error.what()));
            throw;
        } catch (...) {
            if (!queued && request_id) report_written({&*request_id, 1}, std::string("unknown error"));
            throw;
        }
    } else if (is_type(type, MESSAGE_TYPE_HISTORICAL_TRADES_REJECT)) {
        lib::log_error("[CustomDTCClient] Reçu HISTORICAL_TRADES_REJECT : %s", display_form(map));
    } else if (is_type(type, dtc::MessageTypes::TRADE_ACCOUNT_RESPONSE)) {
        if (info) lib::log_info("[CustomDTCClient] Reçu TRADE_ACCOUNT_RESPONSE : %s", display_form(map));
    } else if (is_type(type, ACCOUNT_BALANCE_UPDATE)) {
        if (info) lib::log_info("[CustomDTCClient] Reçu ACCOUNT_BALANCE_UPDATE : %s", message.to_JSON());
        store_for_account(map, [&] { db_.insert_account_balance(balance_map(map)); });
    } else if (is_type(type, POSITION_UPDATE)) {
        if (info) lib::log_info("[CustomDTCClient] Reçu POSITION_UPDATE : %s", message.to_JSON());
        store_for_account(map, [&] { db_.insert_position_update(position_map(map)); });
    } else if (lib::log_enabled(lib::LogLevel::DEBUG)) {
        lib::log_debug("[CustomDTCClient] Message non géré : Type=" + display_form(type) + ", " + message.to_JSON());
    }
}

std::size_t SyncMessageHandler::queued_trades() const {
    std::lock_guard hold(queue_mutex_);
    return pending_.size();
}

void SyncMessageHandler::stop() {
    {
        std::lock_guard hold(queue_mutex_);
        stopped_ = true;
    }
    room_.notify_all();
}

void SyncMessageHandler::gather(std::unique_lock<std::mutex>& hold) {
    // The trades of an answer come microseconds apart: a step begun with the
    // first few would spend its time waiting for the rest, lock held.
    std::size_t seen = pending_.size();
    while (seen > 0 && seen < MIN_STEP_TRADES) {
        hold.unlock();
        std::this_thread::sleep_for(QUEUE_LINGER);
        hold.lock();
        if (pending_.size() == seen) return;
        seen = pending_.size();
    }
}

void SyncMessageHandler::report_written(std::span<const std::int64_t> request_ids,
                                        const std::optional<std::string>& error) {
    if (answers_ && !request_ids.empty()) answers_->trades_written(request_ids, error);
}

template <typename Store>
void SyncMessageHandler::store_for_account(const lib::Json& map, Store&& store) {
    try {
        store();
    } catch (const DatabaseError& error) {
        const auto account = map.find("TradeAccount");
        if (answers_ && account != map.end() && account->is_string())
            answers_->store_failed(account->get<std::string>(), error.what());
        throw;
    }
}

void SyncMessageHandler::stage_trade(const lib::Json& trade, std::optional<std::int64_t> request_id, bool& queued) {
    // Worked out here, on this worker, beside the other workers' trades: the
    // writer then only writes.
    // A trade refused for its values counts as written: no cycle will ever
    // store it, so its answer is as whole as it can be.
    const auto refuse = [&](const char* error) {
        queued = true;
        if (request_id) report_written({&*request_id, 1}, std::nullopt);
        throw std::invalid_argument(error);
    };
    StagedRow row;
    try {
        row = DBManager::staged_row(trade);
    } catch (const std::logic_error& error) {  // a value that is not a number, a list where a value belongs
        refuse(error.what());
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        refuse(error.what());
    }

    {
        std::unique_lock hold(queue_mutex_);
        if (pending_.size() >= MAX_QUEUED_TRADES && !stopped_) {
            ++waiting_for_room_;
            room_.wait(hold, [this] { return stopped_ || pending_.size() < MAX_QUEUED_TRADES; });
            --waiting_for_room_;
        }
        // The client stops: nothing more is merged, so nothing more is written.
        if (stopped_) return;
        pending_.push_back(std::move(row));
        pending_requests_.push_back(request_id);
        queued = true;
        // The worker writing already will take this trade with its next group.
        if (writing_) return;
        writing_ = true;
    }
    write_queue();
}

void SyncMessageHandler::write_queue() {
    DBManager::Staging staging(db_);
    // The requests of the trades written since the last report, one entry a trade.
    std::vector<std::int64_t> unreported;
    std::size_t counted = 0;
    const auto report = [&](const std::optional<std::string>& lost) {
        staged_ += staging.committed() - counted;
        counted = staging.committed();
        report_written(unreported, lost);
        unreported.clear();
    };
    // Asked for the whole group at its first row, under the database lock.
    std::vector<bool> verdicts;
    const auto admitted = [&](const std::vector<std::optional<std::int64_t>>& requests) {
        verdicts.clear();
        return [this, &requests, &verdicts](std::size_t i) {
            if (verdicts.empty()) verdicts = answers_->admit_each(requests);
            return static_cast<bool>(verdicts[i]);
        };
    };

    std::exception_ptr first_error;
    std::unique_lock hold(queue_mutex_);
    for (;;) {
        // Stopped: the open step is committed whole, and nothing more is begun.
        if (stopped_) {
            pending_.clear();
            pending_requests_.clear();
        }
        if (!staging.open()) gather(hold);
        std::vector<StagedRow> group;
        std::vector<std::optional<std::int64_t>> group_requests;
        group.swap(pending_);
        group_requests.swap(pending_requests_);
        if (waiting_for_room_ > 0) room_.notify_all();
        if (group.empty() && !staging.open()) break;
        hold.unlock();
        for (const auto& id : group_requests)
            if (id) unreported.push_back(*id);
        try {
            // Trades queued meanwhile join the open step; none: it is committed.
            if (group.empty())
                staging.commit();
            else if (answers_)
                staging.write(group, admitted(group_requests));
            else
                staging.write(group);
            if (!staging.open()) report(std::nullopt);
        } catch (const std::exception& error) {
            // The open step's trades are lost, as one message would be; the queue goes on.
            report(std::string(error.what()));
            if (!first_error) first_error = std::current_exception();
        } catch (...) {
            report(std::string("unknown error"));
            if (!first_error) first_error = std::current_exception();
        }
        hold.lock();
    }
    writing_ = false;
    hold.unlock();
    if (first_error) std::rethrow_exception(first_error);
}

}  // namespace custom_dtc_client
