// Shows one trade-entry dialog, styled and themed as the journal is, for a look under a virtual display:
//   trade_entry_preview add|evaluation|suggestions|save-error [fr|en]
// (save-error presses OK in the editor at once: run it where suggestions.json cannot be written).
#include "add_trade_dialog.h"
#include "customize_suggestions_dialog.h"
#include "theme_manager.h"
#include "trade_evaluation_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

// Builds the dialog named by the first argument, "add" when there is none, shows it and runs the
// event loop until it closes; an unknown name prints the usage and returns 2. QApplication must
// exist before any widget, and the translator, style and theme are set before the dialog is built,
// so that texts fetched in its constructor are already translated.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* which = argc > 1 ? argv[1] : "add";
  const bool english = argc > 2 && std::strcmp(argv[2], "en") == 0;
  QTranslator translator;
  if (english && translator.load(QString::fromUtf8(QV_QM_FILE))) QCoreApplication::installTranslator(&translator);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qv::apply_theme();

  std::unique_ptr<QDialog> dialog;
  if (std::strcmp(which, "add") == 0) {
    auto add = std::make_unique<AddTradeDialog>();
    add->edit_trade_account->setText(QStringLiteral("SC-12345"));
    add->edit_symbol->setText(QStringLiteral("ESM5"));
    add->edit_entry_price->setText(QStringLiteral("5210.25"));
    dialog = std::move(add);
  } else if (std::strcmp(which, "evaluation") == 0) {
    dialog = std::make_unique<TradeEvaluationDialog>(nullptr, QStringLiteral("Cassure du range"), 3.0,
                                                     QString::fromUtf8("Confiant"), QStringLiteral("/tmp/shot.png"));
  } else if (std::strcmp(which, "suggestions") == 0 || std::strcmp(which, "save-error") == 0) {
    auto editor = std::make_unique<CustomizeSuggestionsDialog>();
    if (std::strcmp(which, "save-error") == 0) {
      // The call waits for the event loop, which starts after show(). The captured raw pointer
      // stays good because moving editor into dialog passes on ownership, not the object, and as
      // the timer's context the dialog cancels the call if it is destroyed first.
      QTimer::singleShot(1000, editor.get(), [editor = editor.get()] { editor->accept(); });
    }
    dialog = std::move(editor);
  } else {
    std::fprintf(stderr, "usage: trade_entry_preview add|evaluation|suggestions|save-error [fr|en]\n");
    return 2;
  }
  dialog->show();
  return app.exec();
}
