// Photo sources answering from fields the test sets: the library permission (`access`, which
// requestLibraryAccess turns into `accessAfterRequest`), the listed `libraryPhotos`, the cache
// folder, photo bytes and details by path, and the folders that cannot be opened (`unopenable`).
#pragma once

#include <QHash>
#include <QSet>
#include <exception>

#include "services/photos/photo_sources.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakePhotoSources final : public app::PhotoSources {
 public:
  QCoro::Task<app::PhotoAccessStatus> libraryAccess() override {
    co_await hold.passage();
    if (accessFailure) std::rethrow_exception(accessFailure);
    co_return access;
  }

  QCoro::Task<app::PhotoAccessStatus> requestLibraryAccess() override {
    co_await hold.passage();
    ++accessRequests;
    access = accessAfterRequest;
    co_return access;
  }

  QCoro::Task<QList<app::MacosPhoto>> listLibrary(app::AppSettings) override {
    ++listings;
    co_await listHold.passage();
    co_await hold.passage();
    if (listFailure) std::rethrow_exception(listFailure);
    const QList<app::MacosPhoto> listed = libraryPhotos;
    co_return listed;
  }

  // Exports as the library does, without files: the photos `request.include` keeps, in
  // batches of 32 (each waits for `exportHold`, and the cancel test is asked before each);
  // an id in `failingIds` fails, a photo not on the device (or in `offloadedIds`) is cloud-only unless the request
  // allows the network, every other one is exported as "<cacheFolder>/<id>.jpg". Then the
  // reports, in the library's order. `exportFailure` is thrown before any report.
  QCoro::Task<QString> prepareLibraryCache(app::LibraryExport request) override {
    exports.append(request);
    co_await hold.passage();
    if (exportFailure) std::rethrow_exception(exportFailure);
    QList<app::MacosPhoto> chosen = request.assets;
    if (request.include) chosen.removeIf([&request](const app::MacosPhoto& photo) { return !request.include(photo); });
    if (request.onProgress) request.onProgress(0, chosen.size());
    qint64 done = 0, failed = 0, cloudOnly = 0, cloudBytes = 0;
    QStringList exported;
    for (qsizetype start = 0; start < chosen.size(); start += kExportBatch) {
      if (request.isCancelled && request.isCancelled()) break;
      co_await exportHold.passage();
      ++exportBatches;
      for (const app::MacosPhoto& photo : chosen.mid(start, kExportBatch)) {
        if (failingIds.contains(photo.id)) {
          ++failed;
        } else if ((!photo.local || offloadedIds.contains(photo.id)) && !request.allowNetwork) {
          ++cloudOnly;
          cloudBytes += photo.size;
        } else {
          exported.append(cacheFolder + QLatin1Char('/') + photo.id + QStringLiteral(".jpg"));
        }
        ++done;
      }
      if (request.onProgress) request.onProgress(done, chosen.size());
    }
    if (request.onFinish) request.onFinish(chosen.size(), failed);
    if (request.onCloudOnly) request.onCloudOnly(cloudOnly, cloudBytes);
    if (request.include && request.onSucceeded) request.onSucceeded(exported);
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

  QCoro::Task<std::optional<QString>> folderOpenFailure(QString path) override {
    const std::optional<QString> failure =
        unopenable.contains(path) ? std::optional<QString>(unopenable.value(path)) : std::nullopt;
    co_return failure;
  }

  static constexpr qsizetype kExportBatch = 32;

  app::PhotoAccessStatus access = app::PhotoAccessStatus::notDetermined;
  app::PhotoAccessStatus accessAfterRequest = app::PhotoAccessStatus::authorized;
  int accessRequests = 0;
  QList<app::MacosPhoto> libraryPhotos;
  QString cacheFolder = QStringLiteral("/tmp/photos_cache/library");
  QHash<QString, QByteArray> bytes;
  QHash<QString, app::PhotoDetails> details;
  QStringList remembered;             // folders given to rememberFolder, in order
  QStringList forgotten;              // folders given to forgetFolder, in order
  std::exception_ptr forgetFailure;   // forgetFolder throws it
  std::exception_ptr listFailure;     // listLibrary throws it
  std::exception_ptr exportFailure;   // prepareLibraryCache throws it
  std::exception_ptr accessFailure;   // libraryAccess throws it
  QSet<QString> failingIds;           // photos the export cannot read
  QSet<QString> offloadedIds;         // listed on the device, found only in the cloud by the export
  QList<app::LibraryExport> exports;  // every export request, in order
  int exportBatches = 0;              // batches the exports ran
  int listings = 0;                   // listLibrary calls
  AnswerHold hold;
  AnswerHold exportHold;  // holds each export batch
  AnswerHold listHold;    // holds the listing

  // Folders folderOpenFailure refuses, with the reason.
  QHash<QString, QString> unopenable;
};

}  // namespace tovrin::testing
