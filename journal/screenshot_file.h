// A trade's screenshot: the bytes of the image file the trader chose, which are stored instead of its path.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

// The file's whole content, byte for byte; none when it cannot be opened or
// read. Reports nothing.
std::optional<QByteArray> read_screenshot_file(const QString& path);

}  // namespace qv
