/*
 * Builds the client's path and command line, starts it as a child process and ends it in two
 * stages. launch_child hands back either an owned process or an error text, and stop_child takes
 * that process later, so the object must be kept while the client runs.
 */
#include "sync_client_process.h"

#include <QDir>

QString sync_client_program(const QString& base_dir) {
#ifdef Q_OS_WIN
  const QString name = QStringLiteral("Kestrune.exe");
#else
  const QString name = QStringLiteral("Kestrune");
#endif
  return QDir::toNativeSeparators(QDir(base_dir).filePath(QLatin1String(SYNC_CLIENT_FOLDER) + u'/' + name));
}

QStringList sync_client_arguments() {
  return {QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-l"), QStringLiteral("-p"),
          QStringLiteral("11099"), QStringLiteral("-q"), QStringLiteral("11098")};
}

LaunchResult launch_child(const QString& program, const QStringList& arguments) {
  auto child = std::make_unique<QProcess>();
  child->setStandardOutputFile(QProcess::nullDevice());
  child->setStandardErrorFile(QProcess::nullDevice());
  child->setProgram(program);
  child->setArguments(arguments);
  child->start();
  // The error text is copied into the result before the unique_ptr destroys the failed process.
  if (!child->waitForStarted()) return {nullptr, child->errorString()};
  return {std::move(child), QString()};
}

std::optional<QString> stop_child(QProcess& child, std::chrono::milliseconds wait) {
  if (child.state() == QProcess::NotRunning) return std::nullopt;
  const int wait_ms = static_cast<int>(wait.count());
  child.terminate();
  // waitForFinished also returns false for a process that has already ended, hence the state
  // check.
  if (child.waitForFinished(wait_ms) || child.state() == QProcess::NotRunning) return std::nullopt;
  const QString error = child.errorString();
  // A client that ignores the polite request would go on writing the
  // database after the journal has gone.
  child.kill();
  if (child.waitForFinished(wait_ms) || child.state() == QProcess::NotRunning) return std::nullopt;
  return error;
}
