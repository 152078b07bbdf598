// Saving the trader's annotation of a stored trade: a save that does not reach the database is an error that says why.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qv {

// Nothing was written; the text, in the trader's language, names the cause.
class AnnotationNotSaved : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes remarks, evaluation, emotional state and screenshot into the row of
// `trade_id` (update_trade_evaluation). Raises AnnotationNotSaved when the
// write changed no row (the trade is gone: a merge removed it, or it was
// deleted) or the store failed (a lock held for longer than the busy wait,
// for one), so that no caller can take either for a save.
void save_trade_annotation(const QString& db_file, long long trade_id, const QString& remarks, double evaluation,
                           const std::optional<QString>& emotion_state, const std::optional<QByteArray>& screenshot);

}  // namespace qv
