/*
 * Adapts a TrashApi to the TrashService interface the application uses. Calls on trash entries go
 * to that front, with their arguments moved along; the summary is loaded from the library beneath
 * it, and maintenance gets the front itself. Opening the system Trash involves neither and goes to
 * free functions.
 */
#include "services/real_services.h"
#include "services/trash/bridge_trash_library.h"
#include "services/trash/system_trash_opener.h"

namespace tovrin::app {
namespace {

class RealTrashService final : public TrashService {
 public:
  explicit RealTrashService(TrashApi& trash) : trash_(trash) {}

  QCoro::Task<std::vector<bridge::TrashEntryDto>> list() override { return trash_.list(); }
  QCoro::Task<> remove(QStringList entryIds) override { return trash_.remove(std::move(entryIds)); }
  QCoro::Task<> restore(QString entryId) override { return trash_.restore(std::move(entryId)); }
  QCoro::Task<std::vector<std::exception_ptr>> restoreAll(QStringList entryIds) override {
    return trash_.restoreAll(std::move(entryIds));
  }

  QCoro::Task<QString> restoreToFolder(bridge::TrashEntryDto entry, QString folder) override {
    return trash_.restoreToFolder(std::move(entry), std::move(folder));
  }

  QCoro::Task<RestoreDriveCheck> checkRestoreDrive(bridge::TrashEntryDto entry) override {
    return trash_.checkRestoreDrive(std::move(entry));
  }

  QCoro::Task<TrashSummary> summary() override { return loadTrashSummary(trash_.library()); }

  QCoro::Task<qint64> runMaintenance(AppSettings settings) override {
    return runTrashMaintenance(trash_, std::move(settings));
  }

  // The qualifier picks the free function, whose default arguments supply the process's
  // environment and runner; the bare name would find this member.
  bool canOpenSystemTrash() const override { return app::canOpenSystemTrash(); }
  QCoro::Task<SystemTrashOpening> openSystemTrash() override { return app::openSystemTrash(); }

 private:
  // Not owned, so it must outlive the service. `trashApi()` is never destroyed; callers of
  // `makeTrashService` must see to it themselves.
  TrashApi& trash_;
};

}  // namespace

std::unique_ptr<TrashService> makeRealTrashService() { return makeTrashService(trashApi()); }

std::unique_ptr<TrashService> makeTrashService(TrashApi& trash) { return std::make_unique<RealTrashService>(trash); }

}  // namespace tovrin::app
