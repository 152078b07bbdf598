// Shows one window of the reports over the sample account, styled and themed as the journal is, for a look under a virtual display:
//   reports_preview choice|analysis|statistics [fr|en]
// or writes a report of it, with the shipped banner, to a file:
//   reports_preview pdf|html fr|en FILE
#include "advanced_stats_help.h"
#include "db_utils.h"
#include "report_choice_dialog.h"
#include "report_generator.h"
#include "reports_fixture.h"
#include "theme_manager.h"
#include "trade_stats.h"
#include "trades_analyse.h"
#include "whole_file.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* which = argc > 1 ? argv[1] : "choice";
  const bool english = argc > 2 && std::strcmp(argv[2], "en") == 0;
  shell_test::Workspace ws;
  std::optional<reports_test::EnglishScope> translation;
  if (english) translation.emplace();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qv::apply_theme();
  const QString db = reports_test::make_report_db(ws, {{reports_test::ACCOUNT, 10000.0}}, reports_test::sample_trades());

  if (std::strcmp(which, "choice") == 0) {
    ReportChoiceDialog dialog;
    dialog.exec();
  } else if (std::strcmp(which, "analysis") == 0) {
    qv::display_analysis_report(db, reports_test::ACCOUNT);
  } else if (std::strcmp(which, "statistics") == 0) {
    AdvancedStatsHelpDialog dialog(qv::compute_advanced_statistics(
        qv::fetch_all_trades_for_account(db, reports_test::ACCOUNT), db, reports_test::ACCOUNT, 10000.0));
    dialog.exec();
  } else if ((std::strcmp(which, "pdf") == 0 || std::strcmp(which, "html") == 0) && argc > 3) {
    reports_test::install_banner(ws);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    if (std::strcmp(which, "pdf") == 0) {
      qv::write_pdf_report(out, qv::gather_report_data(db, reports_test::ACCOUNT));
    } else {
      qv::write_whole_file(out, qv::build_html_report(out, db, reports_test::ACCOUNT));
    }
  } else {
    std::fprintf(stderr, "usage: reports_preview choice|analysis|statistics [fr|en]\n"
                         "       reports_preview pdf|html fr|en FILE\n");
    return 2;
  }
  return 0;
}
