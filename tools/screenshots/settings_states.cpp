// Screenshot states of the settings and about screens and of the prompts, on fake services:
// the settings at the top, with Diagnostics and Reset open, with the reminder's denied row,
// the two reset dialogs; the about page of the direct download and of the store build, the
// third-party notices; the diagnostics offers, the share banner and the tidy-reminder offer.
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "packages/ui_kit/expandable_tile.h"
#include "screens/about/about_screen.h"
#include "screens/about/third_party_notices_page.h"
#include "screens/settings/settings_screen.h"
#include "services/about/open_source_notices.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "widgets/diagnostics_report_prompt.h"
#include "widgets/share_prompt_banner.h"
#include "widgets/tidy_reminder_offer.h"

namespace tovrin::tools {
namespace {

// Fake services living as long as the shot's window.
testing::FakeAppServices& servicesOf(ScreenshotShot& shot) {
  // On the heap because the builder returns before the window is shown and grabbed; the window's
  // destroyed signal frees them.
  auto* services = new testing::FakeAppServices;
  QObject::connect(shot.window, &QObject::destroyed, [services] { delete services; });
  return *services;
}

// `page` as the root of a navigator filling the window.
void showPage(ScreenshotShot& shot, QWidget* page) {
  // Call this once per shot: a widget holds one layout, and Qt refuses a second while the first is
  // in place.
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(new app::Navigator(page));
}

// Sample settings shared by the states that need stored values. Fields not set here keep the
// defaults of AppSettings.
app::AppSettings storedSettings() {
  app::AppSettings stored;
  stored.recentLibraries = {
      QStringLiteral("/home/alex/Pictures/Summer 2024"),
      QStringLiteral("/media/alex/Backup Drive/Camera Uploads/2019 – 2023 archived phone photos")};
  stored.duplicateSensitivity = 0.65;
  stored.enableBmp = false;
  return stored;
}

// Builds the screen over `services` as they stand, so a state sets up its fakes before this call.
// The returned screen is what open(), press() and scrollTo() search.
app::SettingsScreen* showSettings(ScreenshotShot& shot, testing::FakeAppServices& services) {
  auto* screen = new app::SettingsScreen(services, {});
  showPage(shot, screen);
  return screen;
}

// Scrolls the screen's list so that `name` stands at its top, once the window is laid out.
void scrollTo(app::SettingsScreen* screen, const char* name) {
  // The zero timer fires from the event loop, which the stage turns after the builder has returned
  // and the window is shown; positions read earlier would be those of an unlaid window. With
  // `screen` as context the call is dropped if the screen is gone by then. The lambda keeps the
  // bare pointer `name`, so pass a string literal.
  QTimer::singleShot(0, screen, [screen, name] {
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("settings.scroll"));
    QWidget* target = screen->findChild<QWidget*>(QString::fromLatin1(name));
    // Leaves 16 pixels above the target: one at y 600 in the scrolled content gives 584. The
    // scroll bar clamps the value to its range, so a target near the end stands lower than that.
    // An unknown name leaves the list where it is.
    if (scroll && target) scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y() - 16);
  });
}

// Expands the card with this object name. A name that matches nothing, or a card without a tile,
// is passed over silently, and the picture then shows the card unchanged; keep the names in step
// with the screen's.
void open(app::SettingsScreen* screen, const char* card) {
  auto* section = screen->findChild<app::SectionCard*>(QString::fromLatin1(card));
  if (section && section->tile()) section->tile()->setExpanded(true);
}

// click() runs the connected slots before it returns, as a user's press would, and does nothing on
// a disabled button. A missing button is passed over silently.
void press(QWidget* screen, const char* button) {
  if (auto* control = screen->findChild<QAbstractButton*>(QString::fromLatin1(button))) control->click();
}

const ScreenshotRegistration kSettingsTop(QStringLiteral("settings_top"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  services.settingsFake.stored = storedSettings();
  showSettings(shot, services);
});

const ScreenshotRegistration kSettingsOpen(QStringLiteral("settings_diagnostics_reset_open"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  services.settingsFake.stored = storedSettings();
  services.recommendingFake.store = app::RateStore::macAppStore;
  app::SettingsScreen* screen = showSettings(shot, services);
  open(screen, "settings.section.diagnostics");
  open(screen, "settings.section.reset");
  // Queued by scrollTo(), so the position is measured after both sections have been told to open.
  scrollTo(screen, "settings.section.recent");
});

const ScreenshotRegistration kSettingsDenied(QStringLiteral("settings_reminder_denied"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  app::AppSettings stored = storedSettings();
  // The denied case takes two parts, a reminder that is switched on and notices that are not
  // permitted; both are in place before the screen is built.
  stored.tidyReminder = app::TidyReminderCadence::weekly;
  services.settingsFake.stored = stored;
  services.noticesFake.permitted = false;
  app::SettingsScreen* screen = showSettings(shot, services);
  scrollTo(screen, "settings.section.appearance");
});

const ScreenshotRegistration kResetAll(QStringLiteral("settings_reset_all_dialog"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  app::SettingsScreen* screen = showSettings(shot, services);
  // No section is opened first: findChild() and click() work on a widget that is not visible.
  press(screen, "settings.reset.all");
});

const ScreenshotRegistration kResetKept(QStringLiteral("settings_reset_kept_dialog"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  // Set before the screen is built, so the reset is asked for with one photo kept.
  services.libraryFake.keptPhotos = 1;
  app::SettingsScreen* screen = showSettings(shot, services);
  press(screen, "settings.reset.keptPhotos");
});

// Poses the two builds through the fake: for the store, update checks are off and the store is the
// Mac App Store; for the direct download, checks are on and the store stays at the fake's default.
void showAbout(ScreenshotShot& shot, bool store) {
  testing::FakeAppServices& services = servicesOf(shot);
  services.recommendingFake.updatesChecked = !store;
  if (store) services.recommendingFake.store = app::RateStore::macAppStore;
  // The build's own version, the one the notices page shows too.
  showPage(shot, new app::AboutScreen(services, app::AboutScreenSlots{}));
}

const ScreenshotRegistration kAboutDirect(QStringLiteral("about_direct_download"),
                                          [](ScreenshotShot& shot) { showAbout(shot, false); });
const ScreenshotRegistration kAboutStore(QStringLiteral("about_store_build"),
                                         [](ScreenshotShot& shot) { showAbout(shot, true); });

const ScreenshotRegistration kNotices(QStringLiteral("third_party_notices"), [](ScreenshotShot& shot) {
  app::LicenceRegistry registry;
  app::registerOpenSourceNotices(registry);
  auto* page = new app::ThirdPartyNoticesPage(registry.collect());
  // Opens a single entry, the one findChild() returns, to show a notice's text beside closed ones.
  // It searches the page itself, so it can run before the page is in the window; without entries
  // nothing opens.
  if (auto* first = page->findChild<app::ExpandableTile*>(QStringLiteral("notices.entry"))) first->setExpanded(true);
  showPage(shot, page);
});

// An empty page for prompts to stand over. It goes through showPage(), so it too may be called
// once per shot.
QWidget* plainScreen(ScreenshotShot& shot) {
  auto* screen = new QWidget;
  showPage(shot, screen);
  return screen;
}

// `error` is null where no exception belongs to the reason, as for the unclean shutdown; the
// failed commit passes a runtime_error wrapped without being thrown.
void showDiagnosticsOffer(ScreenshotShot& shot, app::DiagnosticsReportReason reason, std::exception_ptr error) {
  testing::FakeAppServices& services = servicesOf(shot);
  app::offerDiagnosticsReport(plainScreen(shot), services, reason, std::move(error));
}

const ScreenshotRegistration kUncleanOffer(QStringLiteral("diagnostics_offer_unclean"), [](ScreenshotShot& shot) {
  showDiagnosticsOffer(shot, app::DiagnosticsReportReason::uncleanShutdown, nullptr);
});
const ScreenshotRegistration kCommitOffer(QStringLiteral("diagnostics_offer_commit_failed"), [](ScreenshotShot& shot) {
  showDiagnosticsOffer(shot, app::DiagnosticsReportReason::commitFailed,
                       std::make_exception_ptr(std::runtime_error("failed to set decision")));
});

const ScreenshotRegistration kShareBanner(QStringLiteral("share_prompt_banner"), [](ScreenshotShot& shot) {
  new app::SharePromptBanner(128, plainScreen(shot));
});

// Forgets the offers made in the shots before, so that this one offers again.
QCoro::Task<> forgetOffers(bool* done) {
  auto forgetting = app::Preferences::batch([](app::PreferencesStore& store) {
    store.remove(QStringLiteral("tidy_reminder_offers"));
    store.remove(QStringLiteral("tidy_reminder_last_offered_ms"));
  });
  // The flag is raised after the batch has run, which lets a caller that is not a coroutine wait
  // for it.
  co_await forgetting;
  *done = true;
}

const ScreenshotRegistration kTidyOffer(QStringLiteral("tidy_reminder_offer"), [](ScreenshotShot& shot) {
  testing::FakeAppServices& services = servicesOf(shot);
  QWidget* screen = plainScreen(shot);
  bool forgotten = false;
  // The builder is a plain function and cannot co_await, so it starts the coroutine and turns the
  // event loop until the flag is set, for 5 seconds at most. The outcome of the wait is dropped:
  // after a timeout the shot goes on.
  forgetOffers(&forgotten);
  (void)QTest::qWaitFor([&forgotten] { return forgotten; }, 5000);
  // Comes after the wait because the offer reads the counters that the batch removes. The dialog
  // is then looked for from the top-level window, not below `screen`.
  app::maybeOfferTidyReminder(screen, services, 0, 40);
  // The offer reads its counters from the preferences first, on their own thread.
  (void)QTest::qWaitFor(
      [screen] { return screen->window()->findChild<QWidget*>(QStringLiteral("tidyReminderOffer.dialog")); }, 5000);
});

}  // namespace
}  // namespace tovrin::tools
