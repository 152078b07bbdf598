/*
 * Offers a form for one hand-typed trade and turns what its widgets hold into the 14 values of a
 * new row. The constructor builds the widgets as children of the dialog, fills the emotional
 * states and hooks up the file chooser. get_trade_data keeps no copy of its own: it reads the
 * widgets at the moment of the call, so its values follow later edits. A number that cannot be
 * read becomes 0.0 instead of an error, and a blank profit field is worked out by
 * automatic_profit_loss from the other numbers.
 */
#include "add_trade_dialog.h"

#include "customize_suggestions_dialog.h"
#include "dialog_buttons.h"
#include "number_text.h"
#include "modal_dialogs.h"
#include "screenshot_file.h"
#include "suggestions_file.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

#include <string_view>
#include <utility>

namespace {

// Serves both as the display format of the two time fields and as the format of the texts returned
// for the row, so changing it also changes what is handed on for storage.
constexpr char TRADE_TIME_FORMAT[] = "yyyy-MM-dd HH:mm:ss";

// The directions in the order offered; the shown texts are translated.
constexpr const char* TRADE_TYPES[] = {
    QT_TRANSLATE_NOOP("AddTradeDialog", "BUY"),
    QT_TRANSLATE_NOOP("AddTradeDialog", "SELL"),
};
// The literals are repeated in the table because the translation tools pick up literals only; this
// check stops the build if they drift from the direction codes.
static_assert(std::string_view(TRADE_TYPES[0]) == TRADE_TYPE_BUY && std::string_view(TRADE_TYPES[1]) == TRADE_TYPE_SELL);

// The field starts at the current time and has no empty state, so a time the trader leaves
// untouched is returned as the moment the dialog was built.
QDateTimeEdit* trade_time_edit(QWidget* parent) {
  auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
  edit->setDisplayFormat(QLatin1String(TRADE_TIME_FORMAT));
  edit->setCalendarPopup(true);
  return edit;
}

// The narrowest width at which `edit` shows its placeholder whole: the text's
// advance inside the blank the line edit keeps on each side of its text and
// its margins, wrapped in its frame as its style measures it.
int width_showing_placeholder(QLineEdit& edit) {
  // The widget has not been shown yet; polishing applies the style's font first, so the metrics
  // below belong to the font that will be drawn.
  edit.ensurePolished();
  constexpr int TEXT_BLANK = 2;
  const QFontMetrics fm = edit.fontMetrics();
  const QMargins margins = edit.textMargins() + edit.contentsMargins();
  // A negative left bearing means that a glyph reaches left of its origin, so its size is added; a
  // positive one adds nothing. With an advance of 200, a bearing of -1 and no margins, the width
  // is 200 + 1 + 4 = 205.
  const int text_width = fm.horizontalAdvance(edit.placeholderText()) + std::max(0, -fm.minLeftBearing()) +
                         2 * TEXT_BLANK + margins.left() + margins.right();
  QStyleOptionFrame frame;
  frame.initFrom(&edit);
  // A field without a frame must count a frame width of 0, or the style would add room for a
  // border that is not drawn.
  frame.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &edit) : 0;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text_width, fm.height()), &edit).width();
}

// A typed number, or 0.0 for a text that is none.
double typed_number(const QLineEdit* edit) { return qv::parse_typed_real(edit->text()).value_or(0.0); }

}  // namespace

// Fees lower the result in both directions. From 100 to 110 with quantity 2 and fees 1, a "BUY"
// gives 10 × 2 - 1 = 19 and a "SELL" gives -10 × 2 - 1 = -21.
double automatic_profit_loss(const QString& trade_type, double entry_price, double exit_price, double quantity,
                             double fees) {
  if (trade_type.toUpper() == QLatin1String(TRADE_TYPE_BUY)) return (exit_price - entry_price) * quantity - fees;
  return (entry_price - exit_price) * quantity - fees;
}

AddTradeDialog::AddTradeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Ajouter un Trade"));
  setMinimumWidth(400);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();

  edit_trade_account = new QLineEdit(this);
  edit_open_datetime = trade_time_edit(this);
  edit_close_datetime = trade_time_edit(this);
  edit_symbol = new QLineEdit(this);
  edit_entry_price = new QLineEdit(this);
  edit_exit_price = new QLineEdit(this);
  edit_profit_loss = new QLineEdit(this);
  // Has to be set before the minimum width, because the measuring function reads the placeholder
  // from the field itself.
  edit_profit_loss->setPlaceholderText(tr("Laissez vide pour un calcul automatique."));
  // The hint says how the field works: it is never cut short.
  edit_profit_loss->setMinimumWidth(width_showing_placeholder(*edit_profit_loss));
  edit_quantity = new QLineEdit(this);
  edit_fees = new QLineEdit(this);
  combo_trade_type = new QComboBox(this);
  for (const char* code : TRADE_TYPES) combo_trade_type->addItem(tr(code), QString::fromLatin1(code));
  edit_remarks = new QLineEdit(this);
  spin_evaluation = new QSpinBox(this);
  spin_evaluation->setRange(0, 5);
  spin_evaluation->setValue(0);
  emotion_combo = new QComboBox(this);
  // Dereferences emotion_combo, so it can only run once the combo exists.
  load_emotion_suggestions();

  screenshot_edit = new QLineEdit(this);
  // Typing is blocked, so through the form the path changes only by way of the file chooser.
  screenshot_edit->setReadOnly(true);
  screenshot_button = new QPushButton(tr("Parcourir"), this);
  connect(screenshot_button, &QPushButton::clicked, this, &AddTradeDialog::on_browse_screenshot);
  auto* screenshot_row = new QHBoxLayout();
  screenshot_row->addWidget(screenshot_edit);
  screenshot_row->addWidget(screenshot_button);

  form->addRow(tr("Compte :"), edit_trade_account);
  form->addRow(tr("Date/Heure d'ouverture :"), edit_open_datetime);
  form->addRow(tr("Date/Heure de clôture :"), edit_close_datetime);
  form->addRow(tr("Symbole :"), edit_symbol);
  form->addRow(tr("Prix d'entrée :"), edit_entry_price);
  form->addRow(tr("Prix de sortie :"), edit_exit_price);
  form->addRow(tr("Profit/Perte :"), edit_profit_loss);
  form->addRow(tr("Quantité :"), edit_quantity);
  form->addRow(tr("Frais :"), edit_fees);
  form->addRow(tr("Type de Trade :"), combo_trade_type);
  form->addRow(tr("Remarques :"), edit_remarks);
  form->addRow(tr("Évaluation (0-5) :"), spin_evaluation);
  form->addRow(tr("État émotionnel :"), emotion_combo);
  form->addRow(tr("Capture d'écran :"), screenshot_row);
  layout->addLayout(form);

  qv::add_ok_cancel_buttons(*this, *layout);
}

void AddTradeDialog::load_emotion_suggestions() {
  fill_suggestion_combo(*emotion_combo, tr("Sélectionnez un état émotionnel"),
                        qv::read_suggestion_list(qv::SuggestionList::EmotionStates, "AddTradeDialog"));
}

void AddTradeDialog::on_browse_screenshot() {
  // The file chooser runs its own event loop, during which this dialog may be destroyed; the
  // guarded pointer is tested before any member is touched. Without a chosen path the field keeps
  // its former text.
  const QPointer<AddTradeDialog> alive(this);
  const std::optional<QString> path = qv::choose_open_file(
      this, tr("Sélectionner une capture d'écran"), QString(), tr("Fichiers image (*.png *.jpg *.bmp)"));
  if (alive && path) screenshot_edit->setText(*path);
}

qv::TradeData AddTradeDialog::get_trade_data() const {
  const double entry_price = typed_number(edit_entry_price);
  const double exit_price = typed_number(edit_exit_price);
  const double quantity = typed_number(edit_quantity);
  const double fees = typed_number(edit_fees);
  // Takes the item's data rather than its shown text, so the code is the same in every language.
  const QString trade_type = combo_trade_type->currentData().toString();

  // Trimming makes a field of blanks count as empty, which triggers the automatic calculation. A
  // text that is present but not a number gives 0.0 and is not replaced by the calculation.
  const QString profit_text = edit_profit_loss->text().trimmed();
  const double profit_loss = profit_text.isEmpty()
                                 ? automatic_profit_loss(trade_type, entry_price, exit_price, quantity, fees)
                                 : qv::parse_typed_real(profit_text).value_or(0.0);

  // Stays the empty value when no file was chosen or when the file gives no bytes; the row is
  // returned either way.
  qv::Value screenshot;
  if (const QString path = screenshot_edit->text(); !path.isEmpty()) {
    if (std::optional<QByteArray> bytes = qv::read_screenshot_file(path)) screenshot = std::move(*bytes);
  }

  // The values are matched by position alone, so an entry may only be moved or added together with
  // the insert order that the row follows.
  return {
      qv::Value(edit_trade_account->text().trimmed()),
      qv::Value(edit_open_datetime->dateTime().toString(QLatin1String(TRADE_TIME_FORMAT))),
      qv::Value(edit_close_datetime->dateTime().toString(QLatin1String(TRADE_TIME_FORMAT))),
      qv::Value(edit_symbol->text().trimmed()),
      qv::Value(entry_price),
      qv::Value(exit_price),
      qv::Value(profit_loss),
      qv::Value(quantity),
      qv::Value(fees),
      qv::Value(trade_type),
      qv::Value(edit_remarks->text().trimmed()),
      qv::Value(static_cast<long long>(spin_evaluation->value())),
      qv::Value(emotion_combo->currentText()),
      std::move(screenshot),
  };
}
