/*
 * Keeps one state record and pushes it whole into a view of cards that can be thrown away and
 * built anew. A control calls back through SettingsViewActions; `update` replaces both records and
 * refreshes the view before its first suspension, then waits for the store. The constructor builds
 * the spinner and the loaded page before it starts `load`, which fills the records and turns the
 * stack to page 1. A language change goes through `rebuildView`, which hands `state_` to a fresh
 * view, so nothing may live in the controls alone. Coroutines check a QPointer after waiting,
 * before they touch members again.
 */
#include "screens/settings/settings_screen.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "packages/ui_kit/spinner.h"
#include "services/settings/applied_appearance.h"
#include "services/usage/usage_changed_settings.h"
#include "services/usage/usage_counter.h"
#include "shell/mounted_guard.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/page_column.h"
#include "widgets/page_title_bar.h"

namespace tovrin::app {

int SettingsScreen::sideMargin(int width) { return pageColumnLeft(width); }

SettingsScreen::SettingsScreen(AppServices& services, SettingsScreenSlots parts, QWidget* parent)
    : QWidget(parent), services_(services), slots_(std::move(parts)) {
  setObjectName(QStringLiteral("settings.screen"));
  state_.usageCountsOn = services_.usage().enabled();
  state_.rateStore = services_.recommending().rateStore();

  // Page 0 is the spinner and page 1 the settings; `load` switches by number, so the order of the
  // two addWidget calls matters.
  pages_ = new QStackedWidget;
  auto* loading = new QWidget;
  auto* centred = new QVBoxLayout(loading);
  auto* spinner = new Spinner;
  spinner->setObjectName(QStringLiteral("settings.loading"));
  centred->addWidget(spinner, 0, Qt::AlignCenter);
  pages_->addWidget(loading);

  auto* loaded = new QWidget;
  auto* page = new QVBoxLayout(loaded);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  titleBar_ = new PageTitleBar(QStringLiteral("settings.titleBar"),
                               catalogueText(currentLocalizations().catalogue()->commonSettings()));
  page->addWidget(titleBar_);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("settings.scroll"));
  scroll_->setAccessibleName(catalogueText(currentLocalizations().catalogue()->commonSettings()));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->viewport()->installEventFilter(this);
  column_ = new QWidget;
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(kPageSideInset, 0, kPageSideInset, 0);
  scroll_->setWidget(column_);
  page->addWidget(scroll_, 1);
  pages_->addWidget(loaded);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
  // Needs `scroll_` and `column_`, and must come before `load`, which refreshes `view_` when it
  // ends.
  rebuildView();
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, [this] {
    titleBar_->setTitle(catalogueText(currentLocalizations().catalogue()->commonSettings()));
    rebuildView();
  });

  services_.usage().count(usage::UsageCounter::settingsOpened);
  detach(load());
  refreshDiagnosticsSize();
}

SettingsScreen::~SettingsScreen() = default;

// ---- The view ---------------------------------------------------------------------------------

void SettingsScreen::rebuildView() {
  // Read before the swap, which changes the scroll range. The value is put back from the event
  // loop, after the new cards had a chance to be laid out.
  const int scrolled = scroll_->verticalScrollBar()->value();
  auto* next = new SettingsView(*this);
  if (view_) {
    view_->hide();
    view_->deleteLater();  // the control that changed the language may be inside its signal
  }
  view_ = next;
  column_->layout()->addWidget(view_);
  showState();
  placeCards();
  QTimer::singleShot(0, scroll_, [scroll = scroll_, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// Fills the controls; this overload hides QWidget::show(), so the view's visibility is not
// touched.
void SettingsScreen::showState() { view_->show(state_); }

bool SettingsScreen::eventFilter(QObject* watched, QEvent* event) {
  // The viewport is watched, not the page, because a vertical scroll bar that appears can narrow
  // it without resizing the page.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) placeCards();
  return QWidget::eventFilter(watched, event);
}

void SettingsScreen::placeCards() {
  const int width = scroll_->viewport()->width();
  const int left = sideMargin(width);
  // Above the breakpoint the right margin takes the odd pixel, so the cards keep the column's width.
  const bool wide = width > kPageContentWidth + 2 * kPageSideInset;
  // With the header's 720 and 16, a width of 753 gives left 33 / 2 = 16 and right 753 - 720 - 16 =
  // 17; at 752 both are 16.
  const int right = wide ? width - kPageContentWidth - left : kPageSideInset;
  column_->layout()->setContentsMargins(left, 0, right, 0);
}

// ---- Loading and changing settings ------------------------------------------------------------

QCoro::Task<> SettingsScreen::load() {
  QPointer<SettingsScreen> self(this);
  auto loading = services_.settings().load();
  const AppSettings stored = co_await loading;
  if (!self) co_return;
  state_.shown = stored;
  saved_ = stored;
  loaded_ = true;
  showState();
  pages_->setCurrentIndex(1);
  detach(refreshNotificationPermission());
}

QCoro::Task<bool> SettingsScreen::update(AppSettings next) {
  // Compared before `saved_` is replaced. Previews leave `saved_` alone, so a drag is counted
  // against the value it started from.
  for (const usage::UsageSetting setting : changedSettings(saved_, next)) {
    services_.usage().count(usage::settingCounter(setting));
  }
  saved_ = next;
  state_.shown = next;
  showState();
  applyAppearance(next);

  QPointer<SettingsScreen> self(this);
  try {
    auto saving = services_.settings().save(next);
    co_await saving;
  } catch (...) {
    // Called inside the handler, because std::current_exception() is null outside it. Both records
    // keep the new values after a failure.
    if (self) showFailure(QStringLiteral("settings_save"), std::current_exception());
    co_return false;
  }
  co_return true;
}

void SettingsScreen::applySettings(AppSettings next) { detach(update(std::move(next))); }

void SettingsScreen::previewSettings(AppSettings next) {
  state_.shown = std::move(next);
  showState();
}

void SettingsScreen::chooseTidyReminder(TidyReminderCadence cadence) { detach(setTidyReminder(cadence)); }

QCoro::Task<> SettingsScreen::setTidyReminder(TidyReminderCadence cadence) {
  QPointer<SettingsScreen> self(this);
  NoticeService& notices = services_.notices();  // the reminder is armed also after the page is gone
  // Read before `update` overwrites the shown record: off to weekly asks for permission, weekly to
  // monthly does not.
  const bool wasOff = state_.shown.tidyReminder == TidyReminderCadence::off;
  AppSettings next = state_.shown;
  next.tidyReminder = cadence;
  auto updating = update(next);
  co_await updating;
  if (wasOff && cadence != TidyReminderCadence::off) {
    auto asking = notices.requestPermission();
    co_await asking;
  }
  auto scheduling = notices.scheduleTidyReminder(cadence);
  co_await scheduling;
  if (!self) co_return;
  auto refreshing = refreshNotificationPermission();
  co_await refreshing;
}

QCoro::Task<> SettingsScreen::refreshNotificationPermission() {
  // With the reminder off the denied row is hidden whatever the answer, so the system is not
  // asked.
  if (state_.shown.tidyReminder == TidyReminderCadence::off) co_return;
  QPointer<SettingsScreen> self(this);
  auto asking = services_.notices().permissionGranted();
  const std::optional<bool> allowed = co_await asking;
  if (!self) co_return;
  state_.notificationsAllowed = allowed;
  showState();
}

// This switch is no field of AppSettings: it is shown at once and stored by the usage service,
// without passing `update`.
void SettingsScreen::setUsageCounts(bool on) {
  state_.usageCountsOn = on;
  showState();
  detach(storeUsageCounts(on));
}

QCoro::Task<> SettingsScreen::storeUsageCounts(bool on) {
  auto storing = services_.usage().setEnabled(on);
  co_await storing;
}

void SettingsScreen::openNotificationSettings() {
  // An empty slot and one that answers false both end in the message.
  if (slots_.openNotificationSettings && slots_.openNotificationSettings()) return;
  showMessage(catalogueText(currentLocalizations().catalogue()->settingsNotificationSettingsUnavailable()));
}

}  // namespace tovrin::app
