// The trash as a list the test fills (`entries`): list answers it, remove and restore take
// entries out (restoreAll each of its batch, recorded in `restoreBatches`), restoreToFolder
// answers the folder and the entry's file name. `restoreFailure` makes restore throw it (and
// restoreAll answer it for every entry) (TrashEntryGone, TrashDriveNotConnected), `failWith` makes the next
// call throw, `listFailure` and `maintenanceFailure` every listing or maintenance; `hold`
// keeps answers back. `listings` counts the listings answered.
#pragma once

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <vector>

#include "services/trash/trash_service.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakeTrashService final : public app::TrashService {
 public:
  QCoro::Task<std::vector<bridge::TrashEntryDto>> list() override {
    QCoro::Task<> answering = answer();
    co_await answering;
    if (listFailure) std::rethrow_exception(listFailure);
    ++listings;
    std::vector<bridge::TrashEntryDto> listed = entries;  // not const: handed on by a move, not copied again
    co_return listed;
  }

  QCoro::Task<> remove(QStringList entryIds) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    for (const QString& id : entryIds) drop(id);
    removed += entryIds;
  }

  QCoro::Task<> restore(QString entryId) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    if (restoreFailure) std::rethrow_exception(restoreFailure);
    drop(entryId);
    restored.append(entryId);
  }

  QCoro::Task<std::vector<std::exception_ptr>> restoreAll(QStringList entryIds) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    restoreBatches.append(entryIds);
    std::vector<std::exception_ptr> failures;
    for (const QString& id : entryIds) {
      failures.push_back(restoreFailure);
      if (restoreFailure) continue;
      drop(id);
      restored.append(id);
    }
    co_return failures;
  }

  QCoro::Task<QString> restoreToFolder(bridge::TrashEntryDto entry, QString folder) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    drop(QString::fromStdString(entry.id));
    const QString path = folder + QLatin1Char('/') + QFileInfo(QString::fromStdString(entry.originalPath)).fileName();
    co_return path;
  }

  QCoro::Task<app::RestoreDriveCheck> checkRestoreDrive(bridge::TrashEntryDto) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    const app::RestoreDriveCheck check = driveCheck;
    co_return check;
  }

  QCoro::Task<app::TrashSummary> summary() override {
    QCoro::Task<> answering = answer();
    co_await answering;
    const app::TrashSummary made = app::TrashSummary::from(entries);
    co_return made;
  }

  QCoro::Task<qint64> runMaintenance(app::AppSettings) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    if (maintenanceFailure) std::rethrow_exception(maintenanceFailure);
    ++maintenanceRuns;
    co_return 0;
  }

  bool canOpenSystemTrash() const override { return systemTrashAvailable; }
  QCoro::Task<app::SystemTrashOpening> openSystemTrash() override {
    ++systemTrashOpened;
    co_return app::SystemTrashOpening{systemTrashOpens, QStringLiteral("/home/anna/.local/share/Trash/files")};
  }

  std::vector<bridge::TrashEntryDto> entries;
  QStringList removed;
  QStringList restored;
  QList<QStringList> restoreBatches;  // the ids of each restoreAll, in call order
  app::RestoreDriveCheck driveCheck;
  std::exception_ptr restoreFailure;
  std::exception_ptr failWith;
  std::exception_ptr listFailure;
  std::exception_ptr maintenanceFailure;
  int listings = 0;
  bool systemTrashAvailable = true;
  int systemTrashOpened = 0;
  bool systemTrashOpens = true;  // what opening the system Trash answers
  int maintenanceRuns = 0;
  AnswerHold hold;

 private:
  QCoro::Task<> answer() {
    co_await hold.passage();
    if (failWith) std::rethrow_exception(std::exchange(failWith, nullptr));
  }

  void drop(const QString& entryId) {
    std::erase_if(entries, [&](const bridge::TrashEntryDto& entry) { return entry.id == entryId.toStdString(); });
  }
};

}  // namespace tovrin::testing
