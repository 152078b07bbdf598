#include "CustomDTCClient/write_steps.h"

namespace custom_dtc_client {

SteppedWrite::SteppedWrite(Connection& conn, std::size_t max_rows, std::chrono::milliseconds max_time)
    : conn_(conn), max_rows_(max_rows == 0 ? 1 : max_rows), max_time_(max_time) {}

void SteppedWrite::begin_row() {
    if (step_) return;
    step_.emplace(conn_);
    rows_ = 0;
    began_ = std::chrono::steady_clock::now();
}

void SteppedWrite::end_row(bool may_end) {
    ++rows_;
    if (!may_end) return;
    if (rows_ >= max_rows_ || std::chrono::steady_clock::now() - began_ >= max_time_) commit();
}

void SteppedWrite::commit() {
    if (!step_) return;
    step_->commit();
    step_.reset();
}

}  // namespace custom_dtc_client
