/*
 * Binds the probe interface to the real implementations and holds no state; the free-space calls
 * return their task for the caller to await.
 */
#include "services/diagnostics/storage_headroom.h"
#include "services/real_services.h"
#include "services/system/free_disk_space.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

class RealSystemProbes final : public SystemProbes {
 public:
  QCoro::Task<std::optional<qint64>> freeDiskSpace(QString path) override {
    return FreeDiskSpace::forPath(std::move(path));
  }

  QCoro::Task<std::optional<qint64>> smallestFreeDiskSpace(QStringList paths) override {
    return FreeDiskSpace::forPaths(std::move(paths));
  }

  void logStorageHeadroom(QString path, QString phase) override {
    // The app:: qualifier is needed, as the plain name would find this member instead of the free
    // function.
    detach(app::logStorageHeadroom(std::move(path), std::move(phase)));
  }
};

}  // namespace

std::unique_ptr<SystemProbes> makeRealSystemProbes() { return std::make_unique<RealSystemProbes>(); }

}  // namespace tovrin::app
