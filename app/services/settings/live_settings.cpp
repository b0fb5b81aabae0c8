/*
 * Answers loads from memory once a read or save has succeeded; both methods await AppSettings
 * before they touch the copy.
 */
#include "services/settings/live_settings.h"

#include "services/real_services.h"

namespace tovrin::app {

QCoro::Task<AppSettings> LiveSettings::load() {
  if (current_) co_return *current_;
  QCoro::Task<AppSettings> reading = AppSettings::load();
  AppSettings read = co_await reading;
  if (current_) co_return *current_;  // a save or another read ended meanwhile
  // Several loads may be reading at once; the first to finish fills the copy.
  current_ = read;
  co_return read;
}

QCoro::Task<> LiveSettings::save(AppSettings settings) {
  QCoro::Task<> saving = settings.save();
  co_await saving;
  current_ = std::move(settings);
}

std::unique_ptr<SettingsService> makeRealSettingsService() { return std::make_unique<LiveSettings>(); }

}  // namespace tovrin::app
