#include "screens/review/review_settings_writer.h"

namespace tovrin::app {

QCoro::Task<> ReviewSettingsWriter::save(AppSettingsChanges changes) {
  SettingsService* settings = &settings_;
  auto write = [settings, changes](const TrashIndexLock::Holder&) -> QCoro::Task<> {
    auto loading = settings->load();
    const AppSettings stored = co_await loading;
    auto saving = settings->save(stored.copyWith(changes));
    co_await saving;
  };
  auto run = turns_.run(std::move(write));
  co_await run;
}

}  // namespace tovrin::app
