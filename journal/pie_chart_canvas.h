// The outcome donut charts: how an account's capital divides into base capital and profit or loss, or how its trades divide into winners, losers and neutral trades, on screen or off screen for the reports.
#pragma once

#include "chart_canvas.h"
#include "theme_manager.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QPieSeries;

class PieChartCanvas : public qv::chart::ChartCanvas {
  Q_OBJECT

 public:
  // `width` and `height` in inches at `dpi` dots per inch. The theme is the
  // one chosen in the theme settings ("Thème Clair" when it names none), kept
  // for the canvas's life.
  explicit PieChartCanvas(QWidget* parent = nullptr, double width = 3.0, double height = 3.0, double dpi = 100.0);

  // The wedge colours: base, positive, negative, neutral.
  std::array<QColor, 4> _get_pie_colors() const;

  // "Capital" (base) with "Profit" or "Perte" (the absolute profit or loss);
  // "Aucune donnée" when current equals base.
  void plot_account_info(double base, double current);
  // "Gagnants", "Perdants" and "Neutres", each only when above 0; "Aucune
  // donnée" when none is.
  void plot_trade_outcomes(double win, double loss, double neutral);

  // The font size the donut's texts take now: the larger of 8 and the
  // smaller side of the widget in pixels divided by 70, in points.
  int fontsize() const;

  // The figure, for callers that save it (the reports).
  qv::chart::ChartCanvas& figure() { return *this; }

  qv::chart::DisplayList display_list() const override;

  qv::ThemeDefinition theme;

 private:
  struct Entry {
    QString name;
    double size;
    QColor colour;
  };
  void clear_donut();
  void show_no_data();
  void draw_donut(const std::vector<Entry>& entries, const QString& title);
  QColor theme_colour(const char* key, const char* fallback) const;
  QColor text_colour() const;

  QPieSeries* shadow_ = nullptr;
  QPieSeries* pie_ = nullptr;
  std::vector<Entry> entries_;
};
