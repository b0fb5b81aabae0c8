/*
 * Mirrors one stored boolean in memory: load fills it at start-up, and the first completed scan
 * sets it and writes it through.
 */
#include "services/onboarding/welcome_animation.h"

#include "services/settings/preferences.h"

namespace tovrin::app {

namespace {

const QString kFirstScanDoneKey = QStringLiteral("first_scan_done");

}  // namespace

WelcomeAnimation& WelcomeAnimation::instance() {
  static WelcomeAnimation state;
  return state;
}

QCoro::Task<> WelcomeAnimation::load() {
  QCoro::Task<bool> reading = Preferences::batch([](PreferencesStore& store) {
    const QVariant stored = store.value(kFirstScanDoneKey);
    // toBool alone would also accept the text "true" or a non-zero number.
    return stored.typeId() == QMetaType::Bool && stored.toBool();
  });
  const bool done = co_await reading;
  firstScanDone_ = done;
  loaded_ = true;
}

QCoro::Task<> WelcomeAnimation::markFirstScanDone() {
  if (firstScanDone_) co_return;
  // Set before the write is awaited, so a second call during the write returns at once.
  firstScanDone_ = true;
  QCoro::Task<> writing = Preferences::batch([](PreferencesStore& store) { store.setValue(kFirstScanDoneKey, true); });
  co_await writing;
}

}  // namespace tovrin::app
