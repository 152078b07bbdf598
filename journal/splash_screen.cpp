/*
 * Shows a start-up window while a thread paces the progress, then hands over to the main window.
 * The thread works only with text, time and signals, because widgets belong to the GUI thread; the
 * percentages it emits fit the bar's range of 0 to 100. finish_loading touches widgets and so has
 * to run on the GUI thread, once the splash is no longer needed.
 */
#include "splash_screen.h"

#include "main_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

#include <array>
#include <iostream>

namespace {

constexpr int SPLASH_WIDTH = 480;
constexpr int SPLASH_HEIGHT = 720;
constexpr int PICTURE_HEIGHT = 700;

constexpr char SPLASH_PICTURE[] = "Datas/starter.dat";

struct LoaderStep {
  const char* description;
  int share;
};

// The shares add up to 100, so the bar goes through 20, 50, 80 and 100.
constexpr std::array<LoaderStep, 4> LOADER_STEPS = {{
    {QT_TRANSLATE_NOOP("LoaderThread", "Chargement des paramètres"), 20},
    {QT_TRANSLATE_NOOP("LoaderThread", "Connexion aux ressources"), 30},
    {QT_TRANSLATE_NOOP("LoaderThread", "Initialisation des modules"), 30},
    {QT_TRANSLATE_NOOP("LoaderThread", "Finalisation"), 20},
}};

}  // namespace

CustomSplashScreen::CustomSplashScreen() : QWidget(nullptr) {
  setFixedSize(SPLASH_WIDTH, SPLASH_HEIGHT);
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleSheet(QStringLiteral("background-color: rgba(255,255,255,0); border: 3px solid gray; border-radius: 10px;"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  image_label = new QLabel(this);
  // The file name says nothing of the format: the reader tells it from the content.
  const QPixmap picture(QString::fromLatin1(SPLASH_PICTURE));
  if (picture.isNull()) {
    image_label->setText(tr("Chargement du programme..."));
  } else {
    // The picture is stretched to 480 x 700 whatever its proportions, which leaves 20 pixels of
    // the window's height for the bar.
    image_label->setPixmap(
        picture.scaled(SPLASH_WIDTH, PICTURE_HEIGHT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  image_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(image_label);

  progress_bar = new QProgressBar(this);
  progress_bar->setRange(0, 100);
  progress_bar->setValue(0);
  progress_bar->setTextVisible(true);
  progress_bar->setStyleSheet(QStringLiteral(
      "QProgressBar {border: 1px solid grey;border-radius: 5px;text-align: center;color: black;"
      "background-color: rgba(255,255,255,0.8);}"
      "QProgressBar::chunk {background-color: #006466;}"));
  layout->addWidget(progress_bar);

  copyright_label = new QLabel(tr("Quorvane 4.0 - Journal de trading pour Sierra Chart"), this);
  copyright_label->setAlignment(Qt::AlignCenter);
  copyright_label->setStyleSheet(QStringLiteral(
      "QLabel {background-color: rgba(0, 122, 204, 0.8);color: black;font-size: 12px;padding: 5px;"
      "border-radius: 5px;border: 1px solid grey;}"));
  // This label is in no layout, so it is placed by hand: at 75, 625 and 330 wide, over the
  // picture. Being created after the picture's label, it is stacked above it.
  copyright_label->setGeometry(75, height() - 95, width() - 150, 30);

  show();
}

void CustomSplashScreen::update_progress(int value) { progress_bar->setValue(value); }

void LoaderThread::run() {
  // An exception leaving run would end the program. One caught here ends the loading without
  // loading_finished.
  try {
    struct Step {
      QString description;
      int share;
    };
    std::array<Step, LOADER_STEPS.size()> steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      steps[i] = {QCoreApplication::translate("LoaderThread", LOADER_STEPS[i].description), LOADER_STEPS[i].share};
    }
    const QString prefix = QCoreApplication::translate("LoaderThread", "[Initialisation]");
    int progress = 0;
    for (const Step& step : steps) {
      // The line is flushed at once, so it appears before the pause rather than after it.
      std::cout << (prefix + u' ' + step.description + QStringLiteral("...")).toStdString() << std::endl;
      // The pause is cut into slices so that a program ending early is not held up.
      const auto until = std::chrono::steady_clock::now() + step_pause_.load();
      while (std::chrono::steady_clock::now() < until) {
        // An interrupted run ends without loading_finished, so whatever waits for that signal does
        // not start.
        if (isInterruptionRequested()) return;
        msleep(10);
      }
      // The cap keeps the value within the bar's range should the shares ever exceed 100.
      progress = std::min(100, progress + step.share);
      emit progress_updated(progress);
    }
    emit loading_finished();
  } catch (const std::exception& e) {
    std::cerr << "LoaderThread: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "LoaderThread: unknown error" << std::endl;
  }
}

std::unique_ptr<MainWindow> finish_loading(CustomSplashScreen* splash, const MainWindowSetup& setup) {
  // Between closing the splash and showing the main window no window is on
  // screen, and the window's construction may show a message box first: the
  // program must not take that moment for its end.
  const bool quit_on_last = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The destructor puts the setting back on every way out, also when building the main window
  // throws.
  struct Restore {
    bool value;
    ~Restore() { QGuiApplication::setQuitOnLastWindowClosed(value); }
  } restore{quit_on_last};

  // The splash is closed but not deleted here; it stays the caller's.
  splash->close();
  auto window = std::make_unique<MainWindow>(setup);
  window->show();
  // The earlier setting returns only as the function is left, when the main window is already
  // shown.
  return window;
}
