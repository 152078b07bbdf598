#include "CustomDTCClient/warning_box.h"

#include "lib/logging.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

namespace custom_dtc_client {

namespace {

QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The test hook: report what the box shows once it is on screen, then close it.
void dismiss_when_shown(QMessageBox& box, const QString& report_file) {
    QTimer::singleShot(0, &box, [&box, report_file] {
        QFile report(report_file);
        if (report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString shown = box.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
            report.write((box.windowTitle() + '\n' + box.text() + '\n' + shown + '\n').toUtf8());
            report.close();
        }
        box.done(QMessageBox::Ok);
    });
}

// Whether a window can be shown at all: on X11 or Wayland desktops the
// platform needs a display, and without one Qt would abort the process.
bool can_show_window() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

void show_server_warning() {
    if (!can_show_window()) {
        lib::log_warning(std::string(WARNING_TITLE) + ": " + std::string(WARNING_TEXT));
        return;
    }
    // The box is the program's only window, so the application object is made
    // for it alone: a client that runs never needs a display.
    static int argc = 1;
    static char name[] = "Kestrune";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);

    QMessageBox box(QMessageBox::Warning, text_of(WARNING_TITLE), text_of(WARNING_TEXT), QMessageBox::Ok);
    if (const char* report_file = std::getenv(std::string(TEST_DISMISS_WARNING_ENV).c_str()))
        dismiss_when_shown(box, QString::fromLocal8Bit(report_file));
    box.exec();
}

}  // namespace custom_dtc_client
