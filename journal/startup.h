// The journal program's start-up: language, translation, style, theme, the splash screen with its loader, then the event loop.
#pragma once

#include "language_setting.h"
#include "main_window.h"
#include "splash_screen.h"

#include <QString>

#include <chrono>

class QApplication;
class QSettings;
class QTranslator;

// The stored language; when none is stored, the answer to the language
// question, stored at once ("fr" for "Français", "en" for "English"). A
// cancelled question stores nothing and gives "" (French for this run).
QString settle_language(QSettings& settings);

// For "en": installs `translator` with the English translation, or shows the
// warning for a missing or unloadable file. Nothing for any other language.
void install_translation(QApplication& app, QTranslator& translator, const QString& language);

struct StartupOptions {
  std::chrono::milliseconds loader_step_pause = LoaderThread::DEFAULT_STEP_PAUSE;
  MainWindowSetup window;
};

// Runs the start-up on the application object and then its event loop until
// the program ends; returns the event loop's exit status.
int run_journal(QApplication& app, const StartupOptions& options = {});
