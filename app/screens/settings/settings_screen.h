// The settings page: every user setting in section cards, each change applied and stored at
// once, and the maintenance actions (recent libraries, diagnostics, resets, tour replay,
// share and rate, about). Until the settings are loaded it shows only a spinner.
//
// State: the shown settings (what every control displays, also a slider's position during a
// drag) and the saved settings (the record last loaded or applied: the baseline of the
// "setting." usage counters). Every change goes through `update`: it counts each changed
// setting once, replaces both records, sets the theme mode and the language at once and then
// stores the whole record; saves are started in the order of the changes, so the last change
// is the one that stays. A failed save shows the friendly error text ("settings_save").
//
// Ownership: the navigator owns the page; `services` outlive it. Work started by a control
// finishes after the page is gone, without touching it. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "screens/settings/settings_screen_slots.h"
#include "screens/settings/settings_view.h"
#include "services/app_services.h"

class QScrollArea;
class QStackedWidget;

namespace tovrin::app {

class PageTitleBar;

class SettingsScreen final : public QWidget, private SettingsViewActions {
  Q_OBJECT

 public:
  // The side margin of the cards for an available `width`: (width − 720) / 2 above 752, else
  // 16, so the cards are at most 720 wide and centred.
  static int sideMargin(int width);

  explicit SettingsScreen(AppServices& services, SettingsScreenSlots parts = defaultSettingsScreenSlots(),
                          QWidget* parent = nullptr);
  ~SettingsScreen() override;

  bool isLoaded() const { return loaded_; }
  const AppSettings& shownSettings() const { return state_.shown; }
  const AppSettings& savedSettings() const { return saved_; }
  SettingsView* view() const { return view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // SettingsViewActions.
  void applySettings(AppSettings next) override;
  void previewSettings(AppSettings next) override;
  void chooseTidyReminder(TidyReminderCadence cadence) override;
  void setUsageCounts(bool on) override;
  void openNotificationSettings() override;
  void removeRecent(const QString& path) override;
  void shareDiagnostics(QWidget* button) override;
  void saveDiagnostics() override;
  void emailSupport() override;
  void clearDiagnostics() override;
  void resetAllSettings() override;
  void resetKeptPhotos() override;
  void replayTour() override;
  void shareApp(QWidget* button) override;
  void rateApp() override;
  void openAbout() override;

  QCoro::Task<> load();
  // Answers whether the record was stored.
  QCoro::Task<bool> update(AppSettings next);
  QCoro::Task<> setTidyReminder(TidyReminderCadence cadence);
  QCoro::Task<> refreshNotificationPermission();
  QCoro::Task<> storeUsageCounts(bool on);

  // The actions of the maintenance cards (settings_actions.cpp).
  void refreshDiagnosticsSize();
  QCoro::Task<> shareDiagnosticsBundleFrom(QPointer<QWidget> button);
  QCoro::Task<> saveDiagnosticsToFile();
  QCoro::Task<> emailSupportOrCopyAddress();
  QCoro::Task<> clearDiagnosticsLog();
  QCoro::Task<> forgetRecent(QString path);
  QCoro::Task<> resetAllToDefaults();
  QCoro::Task<> resetKeptMarks();
  QCoro::Task<> replayTourTips();
  QCoro::Task<> pushAbout();
  // Shows `text` as a snackbar at the bottom of the window.
  void showMessage(const QString& text);
  // Shows the friendly text of the failure being handled, logged under `where`.
  void showFailure(const QString& where, std::exception_ptr failure);

  void showState();
  void rebuildView();
  void placeCards();

  AppServices& services_;
  SettingsScreenSlots slots_;
  SettingsViewState state_;
  AppSettings saved_;
  bool loaded_ = false;

  QStackedWidget* pages_ = nullptr;
  PageTitleBar* titleBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  SettingsView* view_ = nullptr;
};

}  // namespace tovrin::app
