#include "screens/review/review_settings_writer.h"

namespace tovrin::app {

QCoro::Task<> ReviewSettingsWriter::save(AppSettingsChanges changes) {
  auto services = services_;
  auto write = [services, changes](const TrashIndexLock::Holder&) -> QCoro::Task<> {
    auto loading = services->loadSettings();
    const AppSettings stored = co_await loading;
    auto saving = services->saveSettings(stored.copyWith(changes));
    co_await saving;
  };
  auto run = turns_.run(std::move(write));
  co_await run;
}

}  // namespace tovrin::app
