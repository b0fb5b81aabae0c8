#include "services/onboarding/coach_mark_controller.h"

#include <QSet>

#include "services/settings/preferences.h"

namespace tovrin::app {

namespace {

const QString kSeenKey = QStringLiteral("coach_marks_seen");

QStringList readSeen(const PreferencesStore& store) {
  const QVariant stored = store.value(kSeenKey);
  if (stored.typeId() != QMetaType::QStringList) return {};
  return stored.toStringList();
}

// `names` with every repeated name dropped after its first place.
QStringList withoutRepeats(const QStringList& names) {
  QStringList kept;
  QSet<QString> present;
  for (const QString& name : names) {
    if (!present.contains(name)) {
      present.insert(name);
      kept.append(name);
    }
  }
  return kept;
}

}  // namespace

CoachMarkController& CoachMarkController::instance() {
  static CoachMarkController controller;
  return controller;
}

QCoro::Task<> CoachMarkController::load() {
  QCoro::Task<QStringList> reading = Preferences::batch([](PreferencesStore& store) { return readSeen(store); });
  const QStringList stored = co_await reading;
  seen_ = withoutRepeats(stored);
  loaded_ = true;
}

bool CoachMarkController::isSeen(CoachMarkId id) const { return !loaded_ || seen_.contains(coachMarkName(id)); }

QCoro::Task<> CoachMarkController::markSeen(CoachMarkId id) {
  const QString name = coachMarkName(id);
  if (seen_.contains(name)) co_return;
  seen_.append(name);
  QCoro::Task<> writing = persist();
  co_await writing;
}

QCoro::Task<> CoachMarkController::resetAll() {
  seen_.clear();
  QCoro::Task<> writing = persist();
  co_await writing;
}

QCoro::Task<> CoachMarkController::persist() {
  // The batch runs later on the store's thread: it takes the set as it is now, so two quick
  // changes are written in their order, each whole.
  QCoro::Task<> writing =
      Preferences::batch([names = seen_](PreferencesStore& store) { store.setValue(kSeenKey, names); });
  co_await writing;
}

}  // namespace tovrin::app
