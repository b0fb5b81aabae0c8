/*
 * Forwards the trash interface to the shared trashApi() and a few free functions. The class holds
 * nothing of its own, so all its instances work on the same trash.
 */
#include "services/bridge_trash_library.h"
#include "services/system_trash_opener.h"
#include "shell/services/real_services.h"

namespace tovrin::app {
namespace {

class RealTrashService final : public TrashService {
 public:
  QCoro::Task<std::vector<bridge::TrashEntryDto>> list() override { return trashApi().list(); }
  // Arguments taken by value are moved on, and the task of the callee is returned as it is, with
  // no coroutine of its own in between.
  QCoro::Task<> remove(QStringList entryIds) override { return trashApi().remove(std::move(entryIds)); }
  QCoro::Task<> restore(QString entryId) override { return trashApi().restore(std::move(entryId)); }

  QCoro::Task<QString> restoreToFolder(bridge::TrashEntryDto entry, QString folder) override {
    return trashApi().restoreToFolder(std::move(entry), std::move(folder));
  }

  QCoro::Task<RestoreDriveCheck> checkRestoreDrive(bridge::TrashEntryDto entry) override {
    return trashApi().checkRestoreDrive(std::move(entry));
  }

  QCoro::Task<TrashSummary> summary() override { return loadTrashSummary(trashApi().library()); }

  QCoro::Task<qint64> runMaintenance(AppSettings settings) override {
    return runTrashMaintenance(trashApi(), std::move(settings));
  }

  // Without app:: these two would find themselves by name and recurse without end.
  bool canOpenSystemTrash() const override { return app::canOpenSystemTrash(); }
  void openSystemTrash() override { app::openSystemTrash(); }
};

}  // namespace

std::unique_ptr<TrashService> makeRealTrashService() { return std::make_unique<RealTrashService>(); }

}  // namespace tovrin::app
