// The journal program's entry.
#include "main_window.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Must precede QApplication: the high-DPI attributes have to be set before its construction.
  set_up_main_window_module();
  QApplication app(argc, argv);
  return run_journal(app);
}
