// Whole-file saves: a file is replaced only once its new content is complete on disk, so a failed save (a full
// disk, a folder that takes no file) leaves the old file byte for byte and says why.
#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <stdexcept>

namespace qv {

// A save that did not happen: the file's path and the system's reason.
// what() is "<path>: <reason>".
class FileSaveError : public std::runtime_error {
 public:
  FileSaveError(const QString& path, const QString& reason);
  const QString& path() const noexcept { return path_; }
  const QString& reason() const noexcept { return reason_; }

 private:
  QString path_;
  QString reason_;
};

// How the bytes' line feeds reach the file: as given, or as the platform's
// text-file line end.
enum class LineEnds { AsGiven, Platform };

// The new content of one file, written beside it and put in its place by
// commit() once all of it is on disk. Until then the old file stays as it was;
// a writer destroyed without a commit leaves no trace. Every step throws
// FileSaveError on failure.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const QString& path, LineEnds line_ends = LineEnds::AsGiven);
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  void write(QByteArrayView bytes);
  void commit();

 private:
  [[noreturn]] void fail(const QString& reason);

  QSaveFile file_;
  QString path_;
};

// Writes `bytes` as the whole new content of `path`; throws FileSaveError.
void write_whole_file(const QString& path, QByteArrayView bytes, LineEnds line_ends = LineEnds::AsGiven);

}  // namespace qv
