// The file names the save dialogs propose from an account name: a bare name in the working directory, whatever the account is called.
#pragma once

#include <QString>

// `account` followed by `ending`, with every path separator, reserved
// character (: * ? " < > |) and control character of the account name
// replaced by "_", so the proposal never points into another folder.
QString proposed_file_name(const QString& account, const QString& ending);
