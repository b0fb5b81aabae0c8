// The diagnostics log's pair of files: the current file that lines are appended to and the
// rotated file that holds the generation before it. Before a line would carry the running size
// past kLogRotationCharacters, the current file becomes the rotated one (replacing it) and the
// next append starts a fresh current file, so the two stay near 2 MiB together.
//
// The running size counts characters (code points), not bytes: it starts at the size the
// owner gives (the current file's length in bytes when the log opens) and grows by each
// line's characters plus one for its newline.
//
// Every call is synchronous and never throws; failures lose the line. Not thread-safe: the
// diagnostics log uses it on the UI thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace tovrin::app {

inline constexpr qint64 kLogRotationCharacters = 1'048'576;

class RotatingLogFile {
 public:
  RotatingLogFile(QString currentPath, QString rotatedPath, qint64 runningSize);

  // Appends the UTF-8 `line` and "\n" to the current file (created when missing), flushed to
  // the disk before returning, rotating first when the running size would pass the limit.
  // Adds the line's characters plus one to the running size when the whole line was written;
  // on a failure the line is lost and the size stays.
  void append(const QByteArray& line);

  // Deletes the rotated file, renames the current file to it, and sets the running size to 0,
  // also when one of the steps failed.
  void rotate();

  qint64 runningSize() const { return runningSize_; }
  void setRunningSize(qint64 size) { runningSize_ = size; }
  const QString& currentPath() const { return currentPath_; }
  const QString& rotatedPath() const { return rotatedPath_; }

 private:
  QString currentPath_;
  QString rotatedPath_;
  qint64 runningSize_;
};

}  // namespace tovrin::app
