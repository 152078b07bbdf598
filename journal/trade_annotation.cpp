/*
 * Turns the ways a save can fail into one exception with a message for the trader: a store error
 * caught from update_trade_evaluation, and an update that ran but changed no row.
 */
#include "trade_annotation.h"

#include "db_utils.h"

#include <sqlite3.h>

#include <QCoreApplication>

namespace qv {

namespace {

QString translated(const char* text) { return QCoreApplication::translate("trade_annotation", text); }

// The text is held as UTF-8, so whoever shows what() has to decode it with fromUtf8.
AnnotationNotSaved not_saved(const QString& text) { return AnnotationNotSaved(text.toStdString()); }

}  // namespace

void save_trade_annotation(const QString& db_file, long long trade_id, const QString& remarks, double evaluation,
                           const std::optional<QString>& emotion_state, const std::optional<QByteArray>& screenshot) {
  long long changed = 0;
  try {
    changed = update_trade_evaluation(db_file, trade_id, remarks, evaluation, emotion_state, screenshot);
  } catch (const DbError& e) {
    const QString error = QString::fromUtf8(e.what());
    // SQLite's extended result codes keep the primary code in their low byte, so the mask lets the
    // variants match too: 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = e.code() & 0xff;
    // A busy database clears by itself: the trader only has to try again.
    const char* text = (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                           ? QT_TRANSLATE_NOOP("trade_annotation",
                                               "Rien n'a été enregistré : la base de données est occupée par une "
                                               "autre écriture ({error}). Réessayez dans un instant.")
                           : QT_TRANSLATE_NOOP("trade_annotation", "Rien n'a été enregistré : {error}");
    // The error goes in after the translation, because the lookup needs the source text with its
    // placeholder intact.
    throw not_saved(translated(text).replace(QStringLiteral("{error}"), error));
  }
  // To SQLite an update that matches no row is a success, so the count is the sole sign of it.
  if (changed == 0) {
    throw not_saved(translated(QT_TRANSLATE_NOOP("trade_annotation",
                                                 "Rien n'a été enregistré : ce trade n'est plus dans la base de "
                                                 "données (la synchronisation l'a retiré ou il a été supprimé).")));
  }
}

}  // namespace qv
