#include "services/diagnostics/rotating_log_file.h"

#include <unistd.h>
#include <QFile>

#include "utils/code_points.h"

namespace tovrin::app {

RotatingLogFile::RotatingLogFile(QString currentPath, QString rotatedPath, qint64 runningSize)
    : currentPath_(std::move(currentPath)), rotatedPath_(std::move(rotatedPath)), runningSize_(runningSize) {}

void RotatingLogFile::append(const QByteArray& line) {
  const qint64 characters = codePointCount(line) + 1;
  if (runningSize_ + characters > kLogRotationCharacters) rotate();
  QFile file(currentPath_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QByteArray text = line + '\n';
  if (file.write(text) != text.size() || !file.flush()) return;
  // The line is on the disk before the call returns, so a crash right after it keeps it.
  if (::fdatasync(file.handle()) != 0) return;
  runningSize_ += characters;
}

void RotatingLogFile::rotate() {
  if (QFile::exists(rotatedPath_)) QFile::remove(rotatedPath_);
  if (QFile::exists(currentPath_)) QFile::rename(currentPath_, rotatedPath_);
  runningSize_ = 0;
}

}  // namespace tovrin::app
