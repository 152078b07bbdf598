/*
 * Takes the journal from its first question to the end of its event loop. The language is settled
 * and its translation installed before the splash and the main window are built. The splash then
 * follows a loader thread, whose finishing signal creates the main window. After the loop the
 * loader is joined first and the window destroyed next, while the splash and the translator still
 * exist.
 */
#include "startup.h"

#include "theme_manager.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>

#include <memory>

QString settle_language(QSettings& settings) {
  const QString key = QLatin1String(LANGUAGE_KEY);
  QString language = settings.value(key, QString()).toString();
  if (!language.isEmpty()) return language;

  // Asked before any translation is installed, so it is in English for everyone.
  bool ok = false;
  const QString item = QInputDialog::getItem(nullptr, QStringLiteral("Select Language"),
                                             QStringLiteral("Please select a language:"), language_items(), 0, false,
                                             &ok);
  if (!ok) return QString();
  language = language_code(item);
  settings.setValue(key, language);
  // Written out now, so the answer is kept even if the start-up fails later.
  settings.sync();
  return language;
}

void install_translation(QApplication& app, QTranslator& translator, const QString& language) {
  if (language != QLatin1String("en")) return;
  const QString path = english_translation_path();
  if (!QFileInfo::exists(path)) {
    QMessageBox::warning(nullptr, QStringLiteral("Error"), QStringLiteral("Translation file not found:\n") + path);
    return;
  }
  if (!translator.load(path)) {
    QMessageBox::warning(nullptr, QStringLiteral("Error"), QStringLiteral("Unable to load translation:\n") + path);
    return;
  }
  app.installTranslator(&translator);
}

int run_journal(QApplication& app, const StartupOptions& options) {
  QSettings settings{QString::fromLatin1(LANGUAGE_SETTINGS_ORGANISATION), QString::fromLatin1(LANGUAGE_SETTINGS_APPLICATION)};
  // Qt does not take ownership of an installed translator; living here, it outlasts the event
  // loop.
  QTranslator translator;
  const QString language = settle_language(settings);
  install_translation(app, translator, language);

  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qv::apply_theme();

  CustomSplashScreen splash;
  splash.show();
  // Lets the splash paint, as the event loop is not running yet.
  QCoreApplication::processEvents();

  LoaderThread loader;
  loader.setObjectName(QStringLiteral("loader"));
  loader.set_step_pause(options.loader_step_pause);
  std::unique_ptr<MainWindow> window;
  QObject::connect(&loader, &LoaderThread::progress_updated, &splash, &CustomSplashScreen::update_progress);
  // The splash as context makes this run on its thread, the GUI thread. An exception must not
  // leave a slot, so a failure is logged and `window` stays empty.
  QObject::connect(&loader, &LoaderThread::loading_finished, &splash, [&] {
    try {
      window = finish_loading(&splash, options.window);
    } catch (const std::exception& e) {
      qWarning().noquote() << "finish_loading:" << e.what();
    }
  });
  loader.start();

  const int status = QApplication::exec();

  // The trader may close the splash before the loader is done; the thread
  // object must outlive its run.
  loader.requestInterruption();
  loader.wait();
  window.reset();
  return status;
}
