// Shows the custom theme dialog under a chosen theme, styled as the journal is, for a look under a virtual display:
//   theme_dialog_preview [fr|en] [THEME]   (THEME: a theme name, "BlackGold" by default)
#include "theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTranslator translator;
  if (argc > 1 && std::strcmp(argv[1], "en") == 0 && translator.load(QString::fromUtf8(QV_QM_FILE))) {
    QCoreApplication::installTranslator(&translator);
  }
  // The theme is chosen through its settings file, in a folder of its own.
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  qv::save_theme_config(argc > 2 ? QString::fromUtf8(argv[2]) : QStringLiteral("BlackGold"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qv::apply_theme();

  CustomThemeDialog dialog;
  dialog.show();
  return app.exec();
}
