// Shows one window of the capital and risk tools filled with sample values, for screenshots: capital_show tracker|chart|risk|averaging [fr|en] [long] (long: calculator inputs that give long numbers).
#include "averaging_down_dialog.h"
#include "capital_data.h"
#include "risk_management_dialog.h"
#include "suivi_capital_module.h"
#include "theme_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

// Any first argument other than chart, risk or averaging falls through to the tracker, so a
// misspelt name opens that window instead of stopping with an error.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* which = argc > 1 ? argv[1] : "tracker";
  // The word long counts only as the third argument, so a language has to come before it, as in
  // "risk fr long".
  const bool long_numbers = argc > 3 && std::strcmp(argv[3], "long") == 0;
  QTranslator translator;
  // With any other language word, or when the translation file does not load, the windows keep
  // their untranslated texts.
  if (argc > 2 && std::strcmp(argv[2], "en") == 0 && translator.load(QString::fromUtf8(QV_QM_FILE))) {
    QCoreApplication::installTranslator(&translator);
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qv::apply_theme();

  // A plan with results on a few days, in a folder of its own.
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("Datas"));
  // QFile::copy does not create folders, hence the mkpath just above. The copy also comes before
  // the change of current folder, so a relative source path would still be found.
  QFile::copy(QStringLiteral(QV_DATAS_DIR "/pix.dat"), dir.filePath(QStringLiteral("Datas/pix.dat")));
  QDir::setCurrent(dir.path());
  qv::PnlList pnl(31);
  const double typed[] = {420.0, -150.5, 0.0, 610.25, 380.0, -220.0, 0.0, 0.0, 905.0, 130.0};
  for (int d = 1; d <= 10; ++d) {
    // Days 7 and 8 stay without a result, while the 0.0 of day 3 is stored as a result of zero.
    // Slot 0 stays empty too, which is why 30 days need 31 slots.
    if (d != 7 && d != 8) pnl[static_cast<std::size_t>(d)] = typed[d - 1];
  }
  qv::write_capital_data(QString::fromLatin1(qv::DATA_FILE),
                         {{QStringLiteral("Compte_1"), qv::CapitalPlanEntry{25000.0, 0.01, 30, pnl}},
                          {QStringLiteral("Prop firm"), qv::CapitalPlanEntry{50000.0, 0.005, 60, qv::PnlList(61)}}});

  std::unique_ptr<QWidget> window;
  std::unique_ptr<CapitalTrackerWindow> tracker;
  QPushButton* calculate = nullptr;
  if (std::strcmp(which, "risk") == 0) {
    auto* dialog = new RiskManagementDialog();
    const char* example[] = {"10000", "1", "100.00", "95.00", "0.25", "12.5", "1.54", "110.00"};
    const char* large[] = {"123456789012", "2.5", "4321.75", "4300.25", "0.25", "12.5", "4.56", "4400.5"};
    const char* const* fields = long_numbers ? large : example;
    QLineEdit* edits[] = {dialog->edit_account_balance,
                          dialog->edit_risk_percentage,
                          dialog->edit_entry_price,
                          dialog->edit_stop_loss,
                          dialog->edit_tick_step,
                          dialog->edit_tick_value,
                          dialog->edit_fees,
                          dialog->edit_target_price};
    for (int i = 0; i < 8; ++i) edits[i]->setText(QString::fromLatin1(fields[i]));
    calculate = dialog->button_calculate;
    // The unique_ptr takes the dialog over; calculate only borrows a pointer to its button.
    window.reset(dialog);
  } else if (std::strcmp(which, "averaging") == 0) {
    auto* dialog = new AveragingDownDialog();
    const char* example[] = {"2", "100", "90", "96", "0.5", "0.25", "12.5"};
    const char* large[] = {"1234567", "98765.43", "90000.25", "98000", "2.5", "0.01", "10"};
    const char* const* fields = long_numbers ? large : example;
    QLineEdit* edits[] = {dialog->edit_current_quantity, dialog->edit_current_avg, dialog->edit_purchase_price,
                          dialog->edit_target_avg,       dialog->edit_fee,         dialog->edit_tick_step,
                          dialog->edit_tick_value};
    for (int i = 0; i < 7; ++i) edits[i]->setText(QString::fromLatin1(fields[i]));
    calculate = dialog->button_calculate;
    window.reset(dialog);
  } else {
    tracker = std::make_unique<CapitalTrackerWindow>();
    // The chart is built on the tracker's model, so a tracker is created here too, but this branch
    // does not show it.
    if (std::strcmp(which, "chart") == 0) {
      window = std::make_unique<GraphWindow>(*tracker->model);
    } else {
      tracker->show();
      return app.exec();
    }
  }
  window->show();
  // A calculator computes once it is on screen, as after the trader's click.
  if (calculate != nullptr) QTimer::singleShot(0, calculate, &QPushButton::click);
  return app.exec();
}
