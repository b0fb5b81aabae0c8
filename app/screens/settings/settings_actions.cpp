// The settings screen's maintenance actions: the recent libraries, the diagnostics, the
// resets, the tour replay, share and rate, and the about page.
#include <QPointer>
#include <QUrlQuery>

#include "screens/settings/settings_screen.h"
#include "services/about/maker_info.h"
#include "services/system/share_dialog.h"
#include "shell/alert_dialog.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/diagnostics_report_prompt.h"
#include "widgets/friendly_failure.h"

namespace tovrin::app {

namespace {

const QString kProblemReportSubject = QStringLiteral("Tovrin problem report");

// "mailto:<address>?subject=Tovrin%20problem%20report".
QUrl supportMailLink() {
  // Built from parts so that the address and the subject each go into their own component of the
  // link.
  QUrl link;
  link.setScheme(QStringLiteral("mailto"));
  link.setPath(MakerInfo::supportEmail());
  // The subject is encoded first because strict mode expects a query that is already valid. Spaces
  // become %20, and a character such as & could not start a second field.
  link.setQuery(QStringLiteral("subject=") + QString::fromUtf8(QUrl::toPercentEncoding(kProblemReportSubject)),
                QUrl::StrictMode);
  return link;
}

}  // namespace

void SettingsScreen::showMessage(const QString& text) {
  SnackbarQueue::of(this).show({.text = text, .objectName = QStringLiteral("settings.snackbar"), .from = this});
}

// Takes the failure as a pointer so that it can be handed on from a catch block; the raw error
// goes to friendlyText with `where` as its label, and the user sees the text that comes back.
void SettingsScreen::showFailure(const QString& where, std::exception_ptr failure) {
  showMessage(friendlyText(services_.diagnostics(), where, failure));
}

// ---- Recent libraries -------------------------------------------------------------------------

void SettingsScreen::removeRecent(const QString& path) { detach(forgetRecent(path)); }

// The path is taken by value: the task can outlive the caller's string, and a reference would
// dangle after the first wait.
QCoro::Task<> SettingsScreen::forgetRecent(QString path) {
  // Turns null if the screen is deleted during a wait. Members may be used after a wait only once
  // this has been checked.
  QPointer<SettingsScreen> self(this);
  try {
    auto forgetting = services_.photoSources().forgetFolder(path);
    co_await forgetting;
  } catch (...) {
    // A failure ends here, before the settings are touched, so the library stays in the recent
    // list.
    if (self) showFailure(QStringLiteral("settings_forget_recent"), std::current_exception());
    co_return;
  }
  if (!self) co_return;
  // Copied after the wait, so that settings changed in the meantime are not written back with old
  // values.
  AppSettings next = state_.shown;
  next.recentLibraries.removeAll(path);
  auto updating = update(next);
  co_await updating;
}

// ---- Diagnostics ------------------------------------------------------------------------------

void SettingsScreen::refreshDiagnosticsSize() {
  state_.diagnosticsSizeBytes = services_.diagnostics().logSizeBytes();
  showState();
}

void SettingsScreen::shareDiagnostics(QWidget* button) { detach(shareDiagnosticsBundleFrom(button)); }

// The button is held weakly, since it can be destroyed while the task runs; without it the screen
// itself is passed as the origin.
QCoro::Task<> SettingsScreen::shareDiagnosticsBundleFrom(QPointer<QWidget> button) {
  QPointer<SettingsScreen> self(this);
  bool anchored = false;
  const QRect origin = ShareDialog::originOf(button ? button.data() : this, &anchored);
  // The rectangle is handed on only if originOf marked it as an anchor; otherwise the dialog gets
  // none.
  auto sharing = shareDiagnosticsBundle(this, services_, anchored ? std::optional(origin) : std::nullopt);
  co_await sharing;
  // The size is read again after sharing, as the log may have grown meanwhile.
  if (self) refreshDiagnosticsSize();
}

void SettingsScreen::saveDiagnostics() { detach(saveDiagnosticsToFile()); }

QCoro::Task<> SettingsScreen::saveDiagnosticsToFile() {
  const MountedGuard mounted(this);
  QPointer<SettingsScreen> self(this);
  const auto texts = currentLocalizations().catalogue();
  try {
    auto picking = services_.desktop().pickSaveFile(this, catalogueText(texts->settingsDiagnosticsSaveTitle()),
                                                    services_.diagnostics().suggestedReportName());
    const std::optional<QString> path = co_await picking;
    // No path means that nothing was chosen, which is not a failure: the action ends without a
    // message.
    if (!path) co_return;
    auto saving = services_.diagnostics().saveReport(*path);
    const QString saved = co_await saving;
    if (!self) co_return;
    refreshDiagnosticsSize();
    // Names the path that the save returned and not the one picked.
    showMessage(catalogueText(texts->settingsDiagnosticsSavedSnackbar(saved.toStdString())));
  } catch (...) {
    // Covers the picker as well as the writing, so both report under the same label.
    if (mounted) showFailure(QStringLiteral("diagnostics_save"), std::current_exception());
  }
}

void SettingsScreen::emailSupport() { detach(emailSupportOrCopyAddress()); }

QCoro::Task<> SettingsScreen::emailSupportOrCopyAddress() {
  const MountedGuard mounted(this);
  // Stays false both when the opener reports no success and when it throws, so the two cases share
  // the fallback below.
  bool opened = false;
  try {
    auto opening = services_.desktop().openLink(supportMailLink());
    opened = co_await opening;
  } catch (...) {
    opened = false;  // no mail application, or an opener that failed: the address is copied
  }
  // The clipboard is left alone once a mail link has opened or the page is gone.
  if (opened || !mounted) co_return;
  const QString address = MakerInfo::supportEmail();
  services_.desktop().copyText(address);
  showMessage(
      catalogueText(currentLocalizations().catalogue()->settingsDiagnosticsEmailCopiedSnackbar(address.toStdString())));
}

void SettingsScreen::clearDiagnostics() { detach(clearDiagnosticsLog()); }

QCoro::Task<> SettingsScreen::clearDiagnosticsLog() {
  const MountedGuard mounted(this);
  QPointer<SettingsScreen> self(this);
  const auto texts = currentLocalizations().catalogue();
  // Held as a local reference so that the second step need not go through this screen, which may
  // have closed during the first.
  DiagnosticsService& diagnostics = services_.diagnostics();
  const ServicesAlive alive(services_);
  auto clearing = diagnostics.clearLog();
  const bool cleared = co_await clearing;
  // Checks the services and not the screen: the staged report is still cleared after the page has
  // closed, but not once the services are gone.
  if (!alive) co_return;
  auto clearingStaged = diagnostics.clearStagedReport();
  co_await clearingStaged;
  // From here on the screen's own members are used, so now it must exist. The size is refreshed
  // first, and the message has its own check.
  if (!self) co_return;
  refreshDiagnosticsSize();
  if (!mounted) co_return;
  // Saying "cleared" while the old log is still there would be a false promise.
  showMessage(catalogueText(cleared ? texts->settingsDiagnosticsClearedSnackbar() : texts->commonErrorGeneric()));
}

// ---- Resets -----------------------------------------------------------------------------------

void SettingsScreen::resetAllSettings() { detach(resetAllToDefaults()); }

QCoro::Task<> SettingsScreen::resetAllToDefaults() {
  QPointer<SettingsScreen> self(this);
  NoticeService& notices = services_.notices();  // used after the page may be gone
  const auto texts = currentLocalizations().catalogue();
  auto asking = confirm(this, {.title = catalogueText(texts->settingsResetAllTitle()),
                               .body = catalogueText(texts->settingsResetAllBody()),
                               .confirmLabel = catalogueText(texts->commonReset()),
                               .cancelLabel = catalogueText(texts->commonCancel()),
                               .objectName = QStringLiteral("settings.resetAllDialog")});
  const bool confirmed = co_await asking;
  // Covers both a declined dialog and a screen that went away while it was open; nothing has
  // changed by then.
  if (!self || !confirmed) co_return;
  // Read before the update, which puts the default settings in place of the ones shown.
  const bool reminderWasOn = state_.shown.tidyReminder != TidyReminderCadence::off;
  AppSettings defaults;
  // The recent libraries are carried over, so a reset does not empty that list.
  defaults.recentLibraries = state_.shown.recentLibraries;
  auto updating = update(defaults);
  const bool stored = co_await updating;
  // The stored cadence is off now: the armed reminder goes too, even when the page has closed
  // meanwhile, or the two would disagree.
  if (!stored || !reminderWasOn) co_return;
  // Reached only when the defaults were stored and a reminder was on. It uses just the local
  // reference and no member, as the screen may be gone after the update.
  auto cancelling = notices.scheduleTidyReminder(TidyReminderCadence::off);
  co_await cancelling;
}

void SettingsScreen::resetKeptPhotos() { detach(resetKeptMarks()); }

QCoro::Task<> SettingsScreen::resetKeptMarks() {
  // Tested after each wait below, before the next dialog, reset or message. A page closed during
  // the count or the dialog therefore resets nothing.
  const MountedGuard mounted(this);
  const auto texts = currentLocalizations().catalogue();
  try {
    auto counting = services_.library().countKeptPhotos();
    const int64_t kept = co_await counting;
    if (!mounted) co_return;
    // With nothing kept there is nothing to confirm, so a message takes the place of the dialog.
    if (kept == 0) {
      showMessage(catalogueText(texts->settingsNoKeptPhotos()));
      co_return;
    }
    auto asking = confirm(this, {.title = catalogueText(texts->settingsResetKeptPhotosDialogTitle()),
                                 .body = catalogueText(texts->settingsResetKeptPhotosDialogBody(kept)),
                                 .confirmLabel = catalogueText(texts->commonReset()),
                                 .cancelLabel = catalogueText(texts->commonCancel()),
                                 .objectName = QStringLiteral("settings.resetKeptDialog")});
    const bool confirmed = co_await asking;
    if (!mounted || !confirmed) co_return;
    auto resetting = services_.library().resetKeptPhotos();
    // The message reports this count and not the earlier one, because marks may have changed while
    // the dialog was open.
    const int64_t cleared = co_await resetting;
    if (!mounted) co_return;
    showMessage(catalogueText(texts->settingsResetKeptPhotosSnackbar(cleared)));
  } catch (...) {
    if (mounted) showFailure(QStringLiteral("settings_reset_kept_photos"), std::current_exception());
  }
}

void SettingsScreen::replayTour() { detach(replayTourTips()); }

QCoro::Task<> SettingsScreen::replayTourTips() {
  const MountedGuard mounted(this);
  // Counted before the first wait, so the use is recorded even if the page closes while the tips
  // are being reset.
  services_.usage().count(usage::UsageCounter::helpOpened);
  // The slot is optional, and calling an empty one would throw.
  if (slots_.replayTour) {
    auto forgetting = slots_.replayTour();
    co_await forgetting;
  }
  if (mounted) showMessage(catalogueText(currentLocalizations().catalogue()->settingsReplayTourSnackbar()));
}

// ---- Share, rate and about --------------------------------------------------------------------

void SettingsScreen::shareApp(QWidget* button) { detach(services_.recommending().shareApp(button)); }

void SettingsScreen::rateApp() {
  if (!state_.rateStore) return;
  QPointer<SettingsScreen> self(this);
  // The callback can run after the screen is gone, so it captures the weak pointer and drops the
  // text in that case.
  detach(services_.recommending().rateApp(*state_.rateStore, [self](const QString& text) {
    if (self) self->showMessage(text);
  }));
}

void SettingsScreen::openAbout() { detach(pushAbout()); }

QCoro::Task<> SettingsScreen::pushAbout() {
  Navigator* navigator = Navigator::of(this);
  // Without a navigator or a page factory the action does nothing.
  if (!navigator || !slots_.aboutPage) co_return;
  // The page is made only now, after both checks. The task then waits until the page is popped and
  // ignores its result.
  auto pushing = navigator->push<bool>(slots_.aboutPage());
  co_await pushing;
}

}  // namespace tovrin::app
