#include "whole_file.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace qv {

FileSaveError::FileSaveError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), path_(path), reason_(reason) {}

WholeFileWriter::WholeFileWriter(const QString& path, LineEnds line_ends) : file_(path), path_(path) {
  // Unbuffered: every write reaches the system at once and its failure is
  // seen here. A buffered save file would keep the last bytes until its
  // commit, which drops the error of writing them and still renames.
  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
  if (line_ends == LineEnds::Platform) mode |= QIODevice::Text;
  if (!file_.open(mode)) fail(file_.errorString());
}

void WholeFileWriter::write(QByteArrayView bytes) {
  // A write cut short by a full disk says why only on the next one.
  while (!bytes.isEmpty()) {
    const qint64 written = file_.write(bytes.data(), bytes.size());
    if (written <= 0) fail(file_.errorString());
    bytes = bytes.sliced(written);
  }
}

void WholeFileWriter::commit() {
  if (!file_.flush()) fail(file_.errorString());
#ifdef Q_OS_UNIX
  // The save file syncs before its rename but ignores the outcome; a file
  // system that allocates late reports a full disk only here.
  if (::fsync(file_.handle()) != 0 && errno != EINVAL && errno != EROFS) fail(qt_error_string(errno));
#endif
  if (!file_.commit()) fail(file_.errorString());
}

void WholeFileWriter::fail(const QString& reason) {
  // The temporary file goes; the old file was never touched.
  if (file_.isOpen()) file_.cancelWriting();
  throw FileSaveError(path_, reason);
}

void write_whole_file(const QString& path, QByteArrayView bytes, LineEnds line_ends) {
  WholeFileWriter file(path, line_ends);
  file.write(bytes);
  file.commit();
}

}  // namespace qv
