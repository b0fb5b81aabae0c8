#include "services/trash/restore_to_folder.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

constexpr qint64 kChunkBytes = 1024 * 1024;

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
  throw RestoreFileError((what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason).toStdString(), path);
}

void openForReading(QFile& file) {
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    fail(QStringLiteral("cannot open"), file.fileName(), file.errorString());
}

QByteArray readChunk(QFile& file) {
  QByteArray chunk = file.read(kChunkBytes);
  if (file.error() != QFileDevice::NoError) fail(QStringLiteral("cannot read"), file.fileName(), file.errorString());
  return chunk;
}

// Reads up to the buffer's size; the count read, 0 at the end.
qint64 readInto(QFile& file, std::vector<char>& buffer) {
  const qint64 count = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
  if (count < 0) fail(QStringLiteral("cannot read"), file.fileName(), file.errorString());
  return count;
}

// A free candidate name and the counter it carries (1: the name itself).
struct Candidate {
  QString path;
  qint64 counter;
};

// The first candidate, from `counter` on, at which nothing exists (links followed).
Candidate freeNameFrom(const QString& folder, const QString& name, qint64 counter) {
  const QDir directory(folder);
  // The extension keeps its dot; a leading dot alone (".profile") makes no extension.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  for (;; ++counter) {
    const QString candidate =
        directory.filePath(counter == 1 ? name : stem + QStringLiteral(" (%1)").arg(counter) + extension);
    if (!QFileInfo::exists(candidate)) return {candidate, counter};
  }
}

// The target file, open for writing, and its path (a QFile opened on a descriptor forgets it).
struct Target {
  std::unique_ptr<QFile> file;
  QString path;
};

// Creates `path` only when nothing, not even a dangling link, is there; no file when
// something is.
std::unique_ptr<QFile> createExclusively(const QString& path) {
  const int descriptor =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == EEXIST) return nullptr;
    fail(QStringLiteral("cannot create"), path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(descriptor);
    fail(QStringLiteral("cannot write"), path, file->errorString());
  }
  return file;
}

// The target, created at the first name free at the moment of creation: a name taken
// between the search and the creation moves on to the next counter.
Target createFreeTarget(const QString& folder, const QString& name) {
  for (qint64 counter = 1;; ++counter) {
    Candidate candidate = freeNameFrom(folder, name, counter);
    std::unique_ptr<QFile> file = createExclusively(candidate.path);
    if (file) return {std::move(file), candidate.path};
    counter = candidate.counter;
  }
}

void copyInto(QFile& target, const QString& path, const QString& source) {
  QFile input(source);
  openForReading(input);
  for (;;) {
    const QByteArray chunk = readChunk(input);
    if (chunk.isEmpty()) break;
    if (target.write(chunk) != chunk.size()) fail(QStringLiteral("cannot write"), path, target.errorString());
  }
  if (!target.flush()) fail(QStringLiteral("cannot write"), path, target.errorString());
}

void carryModificationTime(QFile& target, const QString& source) {
  const QDateTime modified = QFileInfo(source).lastModified();
  if (modified.isValid()) target.setFileTime(modified, QFileDevice::FileModificationTime);  // failure ignored
}

QString copyVerified(const QString& source, const QString& folder, const QString& name, const CopyComparison& compare) {
  Target target = createFreeTarget(folder, name);
  const QString path = target.path;
  try {
    copyInto(*target.file, path, source);
    carryModificationTime(*target.file, source);
    target.file->close();
    if (!compare(source, path)) throw RestoreFileError(kCopyMismatchMessage, path);
  } catch (...) {
    target.file->close();
    QFile::remove(path);  // failure ignored: the error that brought us here is the one to tell
    throw;
  }
  return path;
}

}  // namespace

QString _freeName(const QString& folder, const QString& name) { return freeNameFrom(folder, name, 1).path; }

bool sameBytes(const QString& a, const QString& b) {
  QFile first(a);
  QFile second(b);
  openForReading(first);
  openForReading(second);
  if (first.size() != second.size()) return false;
  // Two buffers reused for every chunk: no allocation per read.
  std::vector<char> left(kChunkBytes);
  std::vector<char> right(kChunkBytes);
  for (;;) {
    const qint64 leftRead = readInto(first, left);
    const qint64 rightRead = readInto(second, right);
    if (leftRead != rightRead) return false;
    if (leftRead == 0) return true;
    if (std::memcmp(left.data(), right.data(), static_cast<size_t>(leftRead)) != 0) return false;
  }
}

QCoro::Task<QString> copyVerifiedToFolder(QString source, QString folder, QString name, CopyComparison compare) {
  QCoro::Task<QString> copying =
      onWorker([source, folder, name, compare] { return copyVerified(source, folder, name, compare); });
  const QString path = co_await copying;
  co_return path;
}

}  // namespace tovrin::app
