// The account page's equity chart: the capital after each trade (or at the start of each period) as a line with hover details, screenshot thumbnails, and the trade dialog opened by pressing a point.
#pragma once

#include "capital_evolution.h"
#include "chart_canvas.h"
#include "hover_cursor.h"
#include "trade_row.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QLabel;

// The remark and emotional-state suggestions the trade dialog offers, read
// from "suggestions.json" in the working directory; a missing key gives that
// list's built-in defaults, a missing or unreadable file both.
struct SuggestionLists {
  QStringList remark_suggestions;
  QStringList emotion_states;
};
SuggestionLists load_suggestion_lists(QWidget* parent);

// A value as the hover box and the details view write it: a text unchanged,
// a whole number in decimal, a real in its shortest form with a point
// ("3.0"), no value as "None".
QString plain_value_text(const qv::Value& value);

class PlotCanvas : public qv::chart::ChartCanvas {
  Q_OBJECT

 public:
  // `width` and `height` in inches at `dpi` dots per inch.
  explicit PlotCanvas(QWidget* parent = nullptr, double width = 8.0, double height = 4.0, double dpi = 100.0);
  ~PlotCanvas() override;

  // Draws the evolution: one point per element with a date, at x = 0, 1, ...
  // Point k stands for trade_details[k] when details are given (the trades
  // in the order of the drawn points: see qv::trades_in_evolution_order).
  void plot_evolution(const std::vector<qv::EvolutionPoint>& evolution,
                      std::optional<std::vector<qv::TradeRow>> trade_details = std::nullopt);

  // The hover handler: fills the new selection's annotation and shows or
  // hides the thumbnail.
  struct HoverData {
    std::optional<std::vector<qv::TradeRow>> details;
    std::vector<qv::NaiveDateTime> dates;
    std::vector<double> capitals;
    QString bg;
    QString fg;
    QString bd;
  };
  void _on_hover(qv::chart::Selection& sel, const HoverData& data);
  void on_motion(const qv::chart::PointerEvent& event);
  // A press: clears the hover and, near a point standing for a trade, opens
  // the trade dialog once the press has been handled.
  void on_click(const qv::chart::PointerEvent& event);
  // Writes the dialog's values into the trade's row, then reloads the page.
  void _save_remarks(QDialog* dlg, const qv::Value& trade_id, const QString& new_remarks,
                     const QString& new_evaluation, const QString& new_emotion,
                     const std::optional<QByteArray>& new_screenshot);

  // The text of the annotation shown now, or the empty text.
  QString hover_text() const;
  // The trade of drawn point k, when the last plotting gave one for it.
  const qv::TradeRow* trade_of_point(qsizetype k) const;

  QLabel* tooltip_image = nullptr;
  std::unique_ptr<qv::chart::HoverCursor> cursor;
  std::optional<std::vector<qv::TradeRow>> _trade_details;
  std::optional<std::vector<double>> _x_vals;
  std::optional<std::vector<double>> _capitals;

 signals:
  // The trade dialog of this trade id closed (saved, cancelled or gone).
  void trade_dialog_finished(long long trade_id);

 private:
  void open_trade_dialog(const qv::TradeRow& t);
  void clear_hover();
  void place_thumbnail(const QRectF& box);

  std::shared_ptr<const HoverData> hover_data_;
  bool dialog_open_ = false;
};
