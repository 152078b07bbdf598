// Runs a command at the top of a slot or an event handler: an error that escapes it is logged as "<what>: <error>" and the program goes on.
#pragma once

#include <QDebug>
#include <QString>

#include <exception>

namespace qv {

template <typename Command>
void run_guarded(const char* what, Command&& command) noexcept {
  try {
    command();
  } catch (const std::exception& e) {
    qWarning().noquote() << QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(e.what());
  } catch (...) {
    qWarning().noquote() << QString::fromUtf8(what) + QStringLiteral(": unknown error");
  }
}

}  // namespace qv
