// The settings screen's cards, built from the current catalogue: sensitivity, review and
// suggestions, keeper photos, scope, appearance, reminders, data and privacy, recent
// libraries, diagnostics and reset (collapsible), share and rate, and about. The view shows
// what `show` gives it and keeps no settings of its own: each control hands the change it
// stands for to its SettingsViewActions (for a setting, a copy of the shown settings with
// that field replaced) and the owner shows the result again.
//
// Cards carry the objectNames "settings.section.<name>"; the controls are named after the
// setting ("settings.splitBurstsTab", "settings.fileType.jpeg", "settings.keepCount.small",
// "settings.language", ...). UI thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "screens/settings/section_card.h"
#include "services/recommending/rate_store.h"
#include "services/settings/app_settings.h"

class QVBoxLayout;

namespace tovrin::app {

class Chip;
class CountStepper;
class DropDown;
class ExpandableTile;
class SegmentedControl;
class SensitivityTile;
class TextLabel;
class ToggleRow;

// What the view shows.
struct SettingsViewState {
  AppSettings shown;
  std::optional<bool> notificationsAllowed;  // none: no answer from the system
  bool usageCountsOn = false;
  qint64 diagnosticsSizeBytes = 0;
  std::optional<RateStore> rateStore;  // none: the rate row is left out
};

// What the controls ask for.
class SettingsViewActions {
 public:
  virtual ~SettingsViewActions() = default;
  // A completed change of one or more settings, to apply and store.
  virtual void applySettings(AppSettings next) = 0;
  // A slider's position while it is dragged: shown, not stored.
  virtual void previewSettings(AppSettings next) = 0;
  virtual void chooseTidyReminder(TidyReminderCadence cadence) = 0;
  virtual void setUsageCounts(bool on) = 0;
  virtual void openNotificationSettings() = 0;
  virtual void removeRecent(const QString& path) = 0;
  virtual void shareDiagnostics(QWidget* button) = 0;
  virtual void saveDiagnostics() = 0;
  virtual void emailSupport() = 0;
  virtual void clearDiagnostics() = 0;
  virtual void resetAllSettings() = 0;
  virtual void resetKeptPhotos() = 0;
  virtual void replayTour() = 0;
  virtual void shareApp(QWidget* button) = 0;
  virtual void rateApp() = 0;
  virtual void openAbout() = 0;
};

class SettingsView final : public QWidget {
  Q_OBJECT

 public:
  // `actions` must outlive the view.
  explicit SettingsView(SettingsViewActions& actions, QWidget* parent = nullptr);

  // Shows `state` in every control; reports nothing.
  void show(const SettingsViewState& state);

  // The cards in their order, for the screen's margins and tests.
  const QList<SectionCard*>& cards() const { return cards_; }

 private:
  void addSensitivityCard();
  void addReviewCard();
  void addKeeperCard();
  void addScopeCard();
  void addAppearanceCard();
  void addRemindersCard();
  void addDataPrivacyCard();
  void addRecentCard();
  void addDiagnosticsCard();
  void addResetCard();
  void addShareAndRateCard();
  void addAboutCard();

  SectionCard* addCard(const QString& name, SectionCard::Kind kind, const QString& icon, const QString& title);
  ToggleRow* addSwitch(QVBoxLayout* into, const QString& name, const QString& title, const QString& subtitle,
                       bool AppSettings::*field);
  void addStepper(QVBoxLayout* into, const QString& name, const QString& label, qint64 AppSettings::*field);
  // The shown settings with `field` set to `value`, handed on to be applied.
  template <typename T>
  void apply(T AppSettings::*field, T value) {
    AppSettings next = state_.shown;
    next.*field = value;
    actions_.applySettings(next);
  }
  void showRecents();
  void showAutoEmptyDays();

  SettingsViewActions& actions_;
  SettingsViewState state_;
  QList<SectionCard*> cards_;

  SensitivityTile* similarTile_ = nullptr;
  SensitivityTile* blurTile_ = nullptr;
  QHash<ToggleRow*, bool AppSettings::*> switches_;
  QHash<CountStepper*, qint64 AppSettings::*> steppers_;
  SegmentedControl* rawJpg_ = nullptr;
  QList<std::pair<Chip*, bool AppSettings::*>> formatChips_;
  Chip* allFormats_ = nullptr;
  SegmentedControl* appearance_ = nullptr;
  DropDown* language_ = nullptr;
  SegmentedControl* tidyReminder_ = nullptr;
  QWidget* deniedRow_ = nullptr;
  DropDown* autoEmpty_ = nullptr;
  ToggleRow* usageCounts_ = nullptr;
  QVBoxLayout* recentRows_ = nullptr;
  QStringList recentsShown_;
  bool recentsBuilt_ = false;
  TextLabel* diagnosticsSize_ = nullptr;
  QWidget* rateRow_ = nullptr;
  TextLabel* rateSubtitle_ = nullptr;
};

}  // namespace tovrin::app
