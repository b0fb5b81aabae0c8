// The about page over fake services: what the direct download and a store build show, the
// update check while it runs, after it and when it failed, the version with and without a
// build number, a link the desktop cannot open (also the update's download), and the
// third-party notices it pushes.
#include "screens/about/about_screen.h"

#include <gtest/gtest.h>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/snackbar.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_app_services.h"
#include "support/loopback_http_server.h"
#include "support/newer_release_offer.h"
#include "support/page_driver.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

// The tests set up fake services, let open() build the about page on them inside a PageDriver,
// then click rows by object name and read which rows exist and what the snackbar says. Whatever
// the page is built from, the slots and the store and update settings, must be set before open();
// the desktop's answers to links can be changed while the page is up. message() needs the snackbar
// queue that open() installs. Checks run against a local server or an address that refuses
// connections.
class AboutScreenTest : public ::testing::Test {
 protected:
  // The texts below are English whatever the machine's languages.
  AboutScreenTest() { appLocale().setValue(l10n::Locale{"en", "", ""}); }
  ~AboutScreenTest() override {
    // The page goes first, so it never sees the language change back.
    page_.reset();
    appLocale().setValue(std::nullopt);
  }

  // Can be called again within a test to build a new page from the current fakes and slots. The
  // queue runs on the fake clock, so snackbars do not depend on real time.
  void open() {
    page_ = std::make_unique<testing::PageDriver>(new AboutScreen(fakes_, slots_), QSize{1024, 900});
    SnackbarQueue::install(&page_->navigator(), fakes_.clockFake);
  }
  // The placeholder keeps a missing snackbar apart from one with an empty text.
  QString message() {
    Snackbar* shown = SnackbarQueue::of(&page_->navigator()).current();
    return shown ? shown->text() : QStringLiteral("<none>");
  }
  bool shown(const char* name) const { return page_->find(QString::fromLatin1(name)) != nullptr; }

  testing::FakeAppServices fakes_;
  AboutScreenSlots slots_{.packageInfo =
                              [] {
                                return std::optional(PackageInfo{"1.2.0", "57"});
                              },
                          .noticesPage = nullptr};
  // Declared last and so destroyed first, before the fakes and slots the page was built from.
  std::unique_ptr<testing::PageDriver> page_;
};

TEST_F(AboutScreenTest, TheDirectDownloadAndTheStoreBuildShowTheirOwnRows) {
  const struct {
    const char* build;
    bool checksForUpdates;
    std::optional<RateStore> store;
  } cases[] = {{"direct", true, std::nullopt}, {"store", false, RateStore::macAppStore}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build);
    fakes_.recommendingFake.updatesChecked = c.checksForUpdates;
    fakes_.recommendingFake.store = c.store;
    open();
    EXPECT_EQ(shown("about.website"), c.checksForUpdates);
    EXPECT_EQ(shown("about.checkForUpdates"), c.checksForUpdates);
    // The two builds exclude each other: a page offers its own check or says that the store
    // handles updates, never both.
    EXPECT_EQ(shown("about.updatesManagedByStore"), !c.checksForUpdates);
    EXPECT_EQ(shown("about.rateApp"), c.store.has_value());
    for (const char* always : {"about.support", "about.shareApp", "about.privacy", "about.terms",
                               "about.thirdPartyNotices", "about.attribution", "about.icon"}) {
      EXPECT_TRUE(shown(always)) << always;
    }
    page_->click("about.shareApp");
    EXPECT_EQ(fakes_.recommendingFake.shares, 1);
    if (c.store) {
      page_->click("about.rateApp");
      EXPECT_EQ(fakes_.recommendingFake.ratings, 1);
    }
    // The page is dropped before the fakes change for the next build. The share count goes back to
    // 0 because both passes expect exactly 1; ratings are counted in the store pass alone and need
    // no reset.
    page_.reset();
    fakes_.recommendingFake.shares = 0;
  }
}

TEST_F(AboutScreenTest, TheButtonSaysCheckingAndIsDisabledWhileACheckRuns) {
  testing::LoopbackHttpServer server;
  // Holding the answer back keeps the check running for as long as the test needs to look at the
  // busy button. The 404 sent later counts as no newer release, not as a failed check.
  server.answer(QStringLiteral("/app/updates/manifest.json"), testing::ScriptedResponse::heldBack({404, {}, {}}));
  fakes_.recommendingFake.checker.setBaseEndpoint(server.url().toString());
  open();
  auto* button = page_->find<KitButton>("about.checkForUpdates");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Check for Updates"));
  EXPECT_FALSE(shown("about.upToDate"));

  page_->click(button);
  EXPECT_EQ(button->text(), QStringLiteral("Checking…"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(shown("about.checking"));

  // The request has to have arrived before the release, so that there is a held answer to let go.
  // The wait also runs the event loop that carries the request.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
  page_->settle();
  EXPECT_EQ(button->text(), QStringLiteral("Check for Updates"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(shown("about.upToDate")) << "the green line stays beside the button";
  EXPECT_EQ(message(), QStringLiteral("You’re up to date"));
}

// With no network the check fails: the row says so with the catalogue's text and never claims
// the build is up to date.
TEST_F(AboutScreenTest, ACheckThatFailedSaysItCouldNotCheck) {
  // A refused connection is a failure, unlike the 404 in the test above, which is an answer and
  // ends in the up-to-date message.
  fakes_.recommendingFake.checker.setBaseEndpoint(testing::LoopbackHttpServer::refusingUrl().toString());
  open();
  auto* button = page_->find<KitButton>("about.checkForUpdates");
  ASSERT_NE(button, nullptr);
  page_->click(button);
  // The button is disabled from the click until the check ends, so its coming back marks the end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
  page_->settle();
  EXPECT_EQ(message(), QStringLiteral("Couldn’t check for updates. Try again later."));
  EXPECT_FALSE(shown("about.upToDate"));
}

TEST_F(AboutScreenTest, UpdateNowAfterACheckTellsOnceTheDesktopSaysNothingOpenedTheDownload) {
  const QString url = QStringLiteral("https://example.org/tovrin-9.0.0.tar.xz");
  testing::LoopbackHttpServer server;
  testing::offerNewerRelease(fakes_.recommendingFake.checker, server, url);
  fakes_.desktopFake.linksOpen = false;
  // With the answer held, the test can look at the moment between handing over the address and
  // learning that nothing opened it.
  fakes_.desktopFake.linkHold.hold();
  open();
  page_->click("about.checkForUpdates");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("updateDialogUpdateNow"); }, 5000));
  page_->click("updateDialogUpdateNow");
  // The address is recorded when it is handed over, before the answer comes.
  EXPECT_EQ(fakes_.desktopFake.openedUrls, QList<QUrl>{QUrl(url)});
  EXPECT_EQ(message(), QStringLiteral("<none>")) << "the desktop has not answered yet";
  fakes_.desktopFake.linkHold.release();
  page_->settle();
  // The update has its own message; the one for ordinary links would name the address instead.
  EXPECT_EQ(message(), QStringLiteral("Couldn’t open the update download link."));
}

TEST_F(AboutScreenTest, TheVersionShowsTheBuildNumberOnlyWhenThereIsOne) {
  // An empty build number drops the brackets as well, and without package facts the whole version
  // row is left out.
  const struct {
    std::optional<PackageInfo> info;
    const char* shown;
  } cases[] = {{PackageInfo{"1.2.0", "57"}, "Version 1.2.0 (57)"},
               {PackageInfo{"1.2.0", ""}, "Version 1.2.0"},
               {std::nullopt, nullptr}};
  for (const auto& c : cases) {
    // The lambda holds its own copy of the facts, so the slot does not depend on the loop's row.
    slots_.packageInfo = [info = c.info] { return info; };
    open();
    if (c.shown) {
      EXPECT_EQ(page_->text("about.version"), QString::fromUtf8(c.shown));
    } else {
      EXPECT_FALSE(shown("about.version")) << "nothing when the facts cannot be told";
    }
    page_.reset();
  }
}

TEST_F(AboutScreenTest, ALinkTheDesktopCannotOpenSaysWhichAddressFailed) {
  fakes_.desktopFake.linksOpen = false;
  open();
  page_->click("about.privacy");
  EXPECT_EQ(message(), QStringLiteral("Couldn’t open https://quorvelworks.com/tovrin/privacy"));
  // Without clearing, the first message could still be the current one and hide what the next
  // click shows.
  SnackbarQueue::of(&page_->navigator()).clearAll();
  page_->click("about.support");
  // For a mail link both the address handed over and the one in the message keep the mailto:
  // prefix.
  EXPECT_EQ(fakes_.desktopFake.openedUrls.last(), QUrl(QStringLiteral("mailto:support@quorvelworks.com")));
  EXPECT_EQ(message(), QStringLiteral("Couldn’t open mailto:support@quorvelworks.com"));

  // The page is already open, so the fake's answer is looked up at each click and not when the
  // page is built.
  fakes_.desktopFake.linksOpen = true;
  SnackbarQueue::of(&page_->navigator()).clearAll();
  page_->click("about.terms");
  EXPECT_EQ(message(), QStringLiteral("<none>"));
}

TEST_F(AboutScreenTest, ALinkWaitsForTheDesktopsAnswerAndSaysNothingOnceThePageIsGone) {
  fakes_.desktopFake.linksOpen = false;
  fakes_.desktopFake.linkHold.hold();
  open();
  page_->click("about.terms");
  EXPECT_EQ(message(), QStringLiteral("<none>")) << "the desktop has not answered yet";
  fakes_.desktopFake.linkHold.release();
  // The message is read right after release() without running the event loop, so the answer has to
  // be handled within that call.
  EXPECT_EQ(message(), QStringLiteral("Couldn’t open https://quorvelworks.com/tovrin/terms"));

  SnackbarQueue::of(&page_->navigator()).clearAll();
  fakes_.desktopFake.linkHold.hold();
  page_->click("about.privacy");
  QWidget* window = &page_->navigator();
  // The page is only hidden, while its window and snackbar queue live on. A message could still be
  // shown there, so the link itself has to notice that it is off screen.
  page_->find("about.screen")->hide();
  fakes_.desktopFake.linkHold.release();
  EXPECT_EQ(SnackbarQueue::of(window).current(), nullptr) << "the link is no longer on screen";
}

TEST_F(AboutScreenTest, TheNoticesLinkPushesTheNoticesPage) {
  // The slot has to be filled before open(), since the page takes it when it is built. The object
  // name is what lets the driver find the pushed page.
  slots_.noticesPage = [] {
    auto* notices = new QWidget;
    notices->setObjectName(QStringLiteral("notices.page"));
    return notices;
  };
  open();
  page_->click("about.thirdPartyNotices");
  EXPECT_NE(page_->find("notices.page"), nullptr);
}

}  // namespace
}  // namespace tovrin::app
