// Starting and stopping the synchronisation client, Kestrune, as a child process of the journal.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// The folder beside the program that holds the client and its database.
inline constexpr char SYNC_CLIENT_FOLDER[] = "Client_DTC";

// The client's executable under the program's folder: Client_DTC/Kestrune
// (Kestrune.exe on Windows).
QString sync_client_program(const QString& base_dir);

// The client's command line after the program: the local DTC server, live
// trading, the DTC port and the historical-data port.
QStringList sync_client_arguments();

struct LaunchResult {
  std::unique_ptr<QProcess> process;  // the running child; none when the start failed
  QString error;                      // the platform's error text when it failed
};

// Starts the child with its output and errors sent to the null device, in the
// journal's working directory and environment, and waits for it to be running.
LaunchResult launch_child(const QString& program, const QStringList& arguments);

// Asks the child to end and waits up to `wait`; when it still runs, kills it
// and waits up to `wait` again. Nothing when the child has ended (a child that
// had already ended counts), else the error text of the failed wait.
std::optional<QString> stop_child(QProcess& child, std::chrono::milliseconds wait);
