// A trade's screenshot: choosing its image file and reading the file's bytes, which are stored instead of the path.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace qv {

// The single-file open dialog over image files, with `parent` as parent, no
// start folder, and the caption and filter as the caller translates them.
// The chosen file's full path, or none when the dialog was cancelled or went
// with its parent during its run.
std::optional<QString> choose_screenshot_file(QWidget* parent, const QString& caption, const QString& filter);

// The file's whole content, byte for byte; none when it cannot be opened or
// read. Reports nothing.
std::optional<QByteArray> read_screenshot_file(const QString& path);

}  // namespace qv
