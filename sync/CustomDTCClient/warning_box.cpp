#include "CustomDTCClient/warning_box.h"

#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdlib>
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

}  // namespace

void show_server_warning() {
    QMessageBox box(QMessageBox::Warning, text_of(WARNING_TITLE), text_of(WARNING_TEXT), QMessageBox::Ok);
    if (const char* report_file = std::getenv(std::string(TEST_DISMISS_WARNING_ENV).c_str()))
        dismiss_when_shown(box, QString::fromLocal8Bit(report_file));
    box.exec();
}

}  // namespace custom_dtc_client
