// Runs a command at the boundary of a slot or an event handler: an error that escapes it is written to the log and the program goes on.
#pragma once

#include <QDebug>
#include <QString>

#include <exception>

namespace qv {

// An exception must not leave a Qt slot or event handler: the command stops
// where the error arose, what it did so far stays, and the log names it.
template <typename Command>
void run_guarded(const char* what, Command&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    qWarning().noquote() << QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(e.what());
  } catch (...) {
    qWarning().noquote() << QString::fromUtf8(what) + QStringLiteral(": unknown error");
  }
}

}  // namespace qv
