// Photo sources answering from fields the test sets: the library permission (`access`, which
// requestLibraryAccess turns into `accessAfterRequest`), the listed `libraryPhotos`, the cache
// folder, photo bytes and details by path.
#pragma once

#include <QHash>
#include <exception>

#include "shell/services/photo_sources.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakePhotoSources final : public app::PhotoSources {
 public:
  QCoro::Task<app::PhotoAccessStatus> libraryAccess() override {
    co_await hold.passage();
    co_return access;
  }

  QCoro::Task<app::PhotoAccessStatus> requestLibraryAccess() override {
    co_await hold.passage();
    ++accessRequests;
    access = accessAfterRequest;
    co_return access;
  }

  QCoro::Task<QList<app::MacosPhoto>> listLibrary(app::AppSettings) override {
    co_await hold.passage();
    const QList<app::MacosPhoto> listed = libraryPhotos;
    co_return listed;
  }

  QCoro::Task<QString> prepareLibraryCache(app::LibraryExport request) override {
    co_await hold.passage();
    if (request.onProgress) request.onProgress(libraryPhotos.size(), libraryPhotos.size());
    const QString folder = cacheFolder;
    co_return folder;
  }

  QCoro::Task<std::optional<QByteArray>> photoBytes(QString path) override {
    co_await hold.passage();
    const std::optional<QByteArray> found =
        bytes.contains(path) ? std::optional<QByteArray>(bytes.value(path)) : std::nullopt;
    co_return found;
  }

  QCoro::Task<app::PhotoDetails> photoDetails(QString path) override {
    co_await hold.passage();
    const app::PhotoDetails found = details.value(path);
    co_return found;
  }

  QCoro::Task<> rememberFolder(QString path) override {
    co_await hold.passage();
    remembered.append(path);
  }

  QCoro::Task<> forgetFolder(QString path) override {
    co_await hold.passage();
    if (forgetFailure) std::rethrow_exception(forgetFailure);
    forgotten.append(path);
  }

  app::PhotoAccessStatus access = app::PhotoAccessStatus::notDetermined;
  app::PhotoAccessStatus accessAfterRequest = app::PhotoAccessStatus::authorized;
  int accessRequests = 0;
  QList<app::MacosPhoto> libraryPhotos;
  QString cacheFolder = QStringLiteral("/tmp/photos_cache/library");
  QHash<QString, QByteArray> bytes;
  QHash<QString, app::PhotoDetails> details;
  QStringList remembered;  // folders given to rememberFolder, in order
  QStringList forgotten;   // folders given to forgetFolder, in order
  std::exception_ptr forgetFailure;  // forgetFolder throws it
  AnswerHold hold;
};

}  // namespace tovrin::testing
