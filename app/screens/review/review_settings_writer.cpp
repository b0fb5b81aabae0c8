/*
 * Merges changed settings into the stored ones, with load, comparison and write in one turn of the
 * lock, so overlapping saves cannot overwrite each other's changes.
 */
#include "screens/review/review_settings_writer.h"

namespace tovrin::app {

QCoro::Task<> ReviewSettingsWriter::save(AppSettingsChanges changes) {
  // The task captures the service itself, not the writer.
  SettingsService* settings = &settings_;
  auto write = [settings, changes](const TrashIndexLock::Holder&) -> QCoro::Task<> {
    auto loading = settings->load();
    const AppSettings stored = co_await loading;
    const AppSettings changed = stored.copyWith(changes);
    if (changed == stored) co_return;  // already saved, as after the settings screen saved it
    auto saving = settings->save(changed);
    co_await saving;
  };
  auto run = turns_.run(std::move(write));
  co_await run;
}

}  // namespace tovrin::app
