// The start-up splash: a frameless picture with a progress bar, driven by a loader thread that advances it in four timed steps.
#pragma once

#include <QString>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>

class QLabel;
class QProgressBar;
class MainWindow;
struct MainWindowSetup;

// The splash window: 480 x 720, frameless and above other windows, with the
// picture "Datas/starter.dat" (or a text when it does not load), a progress
// bar and a credit line. It shows itself when constructed.
class CustomSplashScreen : public QWidget {
  Q_OBJECT

 public:
  CustomSplashScreen();

  void update_progress(int value);

  QLabel* image_label = nullptr;
  QProgressBar* progress_bar = nullptr;
  QLabel* copyright_label = nullptr;
};

// The loader: four steps, each a pause followed by its share of the progress
// bar. It touches no widget; it reports through its two signals.
class LoaderThread : public QThread {
  Q_OBJECT

 public:
  using QThread::QThread;

  // The pause of each step: one second. Tests may shorten it.
  static constexpr std::chrono::milliseconds DEFAULT_STEP_PAUSE{1000};
  void set_step_pause(std::chrono::milliseconds pause) { step_pause_ = pause; }

 signals:
  void progress_updated(int percent);
  void loading_finished();

 protected:
  void run() override;

 private:
  std::atomic<std::chrono::milliseconds> step_pause_{DEFAULT_STEP_PAUSE};
};

// Closes the splash, then builds and shows the main window, which the caller
// keeps for the rest of the run.
std::unique_ptr<MainWindow> finish_loading(CustomSplashScreen* splash, const MainWindowSetup& setup);
