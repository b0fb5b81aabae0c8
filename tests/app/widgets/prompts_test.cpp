// The prompts over a screen on fake services: the share banner through a run of clean-ups on
// the fake clock and what each of its buttons stores; the tidy-reminder offer declined,
// offered again 14 days later and accepted (also with the screen gone meanwhile); the
// diagnostics offer dismissed, accepted and failing to stage; the report shared without a
// control to anchor at; offers whose window and services go while they await.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>

#include "packages/ui_kit/snackbar.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "shell/snackbar_queue.h"
#include "support/byte_units.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/page_driver.h"
#include "utils/app_locale.h"
#include "widgets/diagnostics_report_prompt.h"
#include "widgets/share_prompt.h"
#include "widgets/tidy_reminder_offer.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

using testing::kMiB;
constexpr std::chrono::milliseconds kDay = 24h;

// A task started now whose result the test reads once it is done.
template <typename T>
struct Started {
  // Empty until the task has returned. The tidy offer's own result is an optional too, so
  // *state->result gives that inner one, where std::nullopt is an answer and not a missing result.
  std::optional<T> result;
  bool done = false;
};

// The state comes by value, so this coroutine's frame shares its ownership and can still write to
// it after the test has dropped its own pointer.
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<Started<T>> state) {
  // Stored before done is set, so a test that has seen done may dereference result. If the task
  // throws, neither is set, and a test waiting for done runs into its time limit.
  state->result = co_await task;
  state->done = true;
}

// QCoro runs a task at once up to its first suspension and goes on with it from the event loop,
// even though the handle keep returns is dropped here. A task that does not suspend is thus done
// when start returns.
template <typename T>
std::shared_ptr<Started<T>> start(QCoro::Task<T> task) {
  auto state = std::make_shared<Started<T>>();
  keep(std::move(task), state);
  return state;
}

// The diagnostics offer as a task with a result, to be started like the others.
QCoro::Task<bool> offered(QWidget* screen, AppServices& services, DiagnosticsReportReason reason,
                          std::exception_ptr error, DiagnosticsLog& log) {
  // The true says no more than that the offer has ended, whatever the answer, because Started
  // needs a value to hold. The tests read the answer from the log instead.
  auto offer = offerDiagnosticsReport(screen, services, reason, std::move(error), log);
  co_await offer;
  co_return true;
}

// The screen stands in a page driver whose navigator carries the snackbar queue. Services and
// clock are fakes, while preferences and log are read back through stored and logged after the
// prompts wrote to them. A test may reset page_ early to take the screen away; fakes_ and log_
// stay.
class PromptsTest : public testing::LogHomeTest {
 protected:
  // The texts below are English whatever the machine's languages.
  PromptsTest() {
    appLocale().setValue(l10n::Locale{"en", "", ""});
    awaitTask(log_.init());
    screen_ = new QWidget;
    screen_->setObjectName(QStringLiteral("screen"));
    page_ = std::make_unique<testing::PageDriver>(screen_, QSize{1024, 700});
    SnackbarQueue::install(&page_->navigator(), fakes_.clockFake);
  }

  QVariant stored(const QString& key) {
    return awaitTask(Preferences::batch([key](PreferencesStore& store) { return store.value(key); }));
  }
  void forget(const QStringList& keys) {
    awaitTask(Preferences::batch([keys](PreferencesStore& store) {
      for (const QString& key : keys) store.remove(key);
    }));
  }
  int64_t nowMs() const { return fakes_.clockFake.now().toMSecsSinceEpoch(); }
  // The task ends once the banner is up, not when it is answered, so the result tells whether it
  // was shown and the test presses a button afterwards.
  bool sharePrompt(int64_t bytes, int64_t count) {
    const bool shown = awaitTask(maybeShowSharePrompt(screen_, fakes_, bytes, count));
    page_->settle();
    return shown;
  }
  QString message() {
    Snackbar* shown = SnackbarQueue::of(&page_->navigator()).current();
    return shown ? shown->text() : QStringLiteral("<none>");
  }
  // The fields of the log's lines named `event`, as text.
  QStringList logged(const QString& event) {
    QStringList lines;
    for (const testing::Json& line : jsonLines(currentLog())) {
      // The fields are compared as dumped JSON, so an expected string must match their order and
      // spacing as well as their values.
      if (line.value("ev", "") == event.toStdString()) lines.append(QString::fromStdString(line["f"].dump()));
    }
    return lines;
  }

  ~PromptsTest() override {
    // The page goes while the fakes its screen was given still exist; if a test has already reset
    // page_, this does nothing. The locale override reaches beyond this fixture, so it is lifted
    // for the tests that follow.
    page_.reset();
    appLocale().setValue(std::nullopt);
  }

  DiagnosticsLog log_;
  testing::FakeAppServices fakes_;
  // Borrowed: it dies with page_, so it must not be used after page_.reset().
  QWidget* screen_ = nullptr;
  std::unique_ptr<testing::PageDriver> page_;
};

// ---- Share banner ------------------------------------------------------------------------------

TEST_F(PromptsTest, TheShareBannerWaitsForTheSecondBigCleanUpAndThenForSixtyDays) {
  EXPECT_FALSE(sharePrompt(400 * kMiB, 49));
  EXPECT_FALSE(stored(QStringLiteral("share_prompt_big_cleanups")).isValid()) << "a small one is not counted";
  EXPECT_FALSE(sharePrompt(0, 50));
  EXPECT_EQ(stored(QStringLiteral("share_prompt_big_cleanups")).toLongLong(), 1);

  EXPECT_TRUE(sharePrompt(0, 50));
  ASSERT_NE(page_->find("sharePrompt.banner"), nullptr);
  EXPECT_EQ(page_->find("sharePrompt")->geometry().top(), 0) << "at the top of the screen";
  // Both values are stored while the banner is still up, so a showing counts even if no button is
  // pressed.
  EXPECT_EQ(stored(QStringLiteral("share_prompt_shows")).toLongLong(), 1);
  EXPECT_EQ(stored(QStringLiteral("share_prompt_last_shown_ms")).toLongLong(), nowMs());
  page_->click("sharePrompt.later");
  EXPECT_EQ(page_->find("sharePrompt.banner"), nullptr);

  fakes_.clockFake.advance(30 * kDay);
  EXPECT_FALSE(sharePrompt(600 * kMiB, 1)) << "30 days after the last showing";
  // Now exactly 60 days after the showing. The refused attempt at 30 days must have left the
  // stored time alone, or this one would be refused too.
  fakes_.clockFake.advance(30 * kDay);
  EXPECT_TRUE(sharePrompt(600 * kMiB, 1)) << "60 days after it";
  EXPECT_EQ(stored(QStringLiteral("share_prompt_shows")).toLongLong(), 2);
}

TEST_F(PromptsTest, WhatEachBannerButtonStores) {
  const struct {
    const char* button;
    bool done;
    int shares;
  } cases[] = {{"sharePrompt.never", true, 0}, {"sharePrompt.later", false, 0}, {"sharePrompt.share", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The rows run at the same fake time, so a last showing or a done flag left by one row would
    // keep the banner from coming up in the next.
    forget({QStringLiteral("share_prompt_big_cleanups"), QStringLiteral("share_prompt_done"),
            QStringLiteral("share_prompt_shows"), QStringLiteral("share_prompt_last_shown_ms")});
    fakes_.recommendingFake.shares = 0;
    ASSERT_FALSE(sharePrompt(0, 50));
    ASSERT_TRUE(sharePrompt(0, 50));
    page_->click(QString::fromLatin1(c.button));
    EXPECT_EQ(page_->find("sharePrompt.banner"), nullptr);
    EXPECT_EQ(stored(QStringLiteral("share_prompt_done")).toBool(), c.done);
    EXPECT_EQ(fakes_.recommendingFake.shares, c.shares);
    if (c.done) {
      EXPECT_FALSE(sharePrompt(0, 500)) << "ended for good";
    }
  }
}

// ---- Tidy-reminder offer -----------------------------------------------------------------------

TEST_F(PromptsTest, TheTidyOfferDeclinedComesBackAfterFourteenDaysAndAcceptedArmsTheReminder) {
  // One byte and one item short of the fair bounds. The event loop is not run before done is read,
  // so the task must end without waiting for anything.
  auto small = start(maybeOfferTidyReminder(screen_, fakes_, 50 * kMiB - 1, 9, log_));
  EXPECT_TRUE(small->done) << "decided at once";
  EXPECT_EQ(page_->find("tidyReminderOffer.dialog"), nullptr);

  auto first = start(maybeOfferTidyReminder(screen_, fakes_, 0, 10, log_));
  ASSERT_NE(page_->waitFor("tidyReminderOffer.dialog"), nullptr);
  EXPECT_EQ(stored(QStringLiteral("tidy_reminder_offers")).toLongLong(), 1) << "counted before it shows";
  EXPECT_EQ(stored(QStringLiteral("tidy_reminder_last_offered_ms")).toLongLong(), nowMs());
  EXPECT_EQ(QApplication::focusWidget(), page_->find("tidyReminderOffer.accept"));
  page_->click("tidyReminderOffer.notNow");
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->done; }, 5000));
  EXPECT_EQ(*first->result, std::nullopt);

  fakes_.clockFake.advance(14 * kDay - 1ms);
  auto tooSoon = start(maybeOfferTidyReminder(screen_, fakes_, 0, 10, log_));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tooSoon->done; }, 5000));
  EXPECT_EQ(page_->find("tidyReminderOffer.dialog"), nullptr);

  // Completes exactly 14 days since the first offer; the refused attempt must not have restarted
  // that wait.
  fakes_.clockFake.advance(1ms);
  auto second = start(maybeOfferTidyReminder(screen_, fakes_, 0, 10, log_));
  page_->click(page_->waitFor("tidyReminderOffer.accept"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->done; }, 5000));
  EXPECT_EQ(*second->result, TidyReminderCadence::monthly);
  EXPECT_EQ(stored(QStringLiteral("tidy_reminder_offers")).toLongLong(), 2);
  EXPECT_EQ(fakes_.settingsFake.stored.tidyReminder, TidyReminderCadence::monthly);
  EXPECT_EQ(fakes_.noticesFake.permissionRequests, 1);
  EXPECT_EQ(fakes_.noticesFake.scheduled, std::vector<TidyReminderCadence>{TidyReminderCadence::monthly});
  // Two lines for four calls: the clean-up that was too small and the attempt that came too soon
  // leave none, and the number counts the offers really made.
  EXPECT_EQ(logged(QStringLiteral("tidy_reminder_offer")),
            (QStringList{R"({"accepted":false,"offer":1})", R"({"accepted":true,"offer":2})"}));
}

TEST_F(PromptsTest, AnAcceptedOfferArmsTheReminderAlsoWhenTheScreenWentMeanwhile) {
  auto offering = start(maybeOfferTidyReminder(screen_, fakes_, 0, 10, log_));
  QWidget* accept = page_->waitFor("tidyReminderOffer.accept");
  // Held before the click, so that the accepted offer stops at the settings and is still waiting
  // there when the page is destroyed. The services live on, which is why the reminder is armed all
  // the same.
  fakes_.settingsFake.hold.hold();
  page_->click(accept);
  page_.reset();  // the screen goes while the settings are read again
  fakes_.settingsFake.hold.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return offering->done; }, 5000));
  EXPECT_EQ(fakes_.settingsFake.stored.tidyReminder, TidyReminderCadence::monthly);
  EXPECT_EQ(fakes_.noticesFake.scheduled, std::vector<TidyReminderCadence>{TidyReminderCadence::monthly});
}

// ---- Diagnostics offer ------------------------------------------------------------------------

TEST_F(PromptsTest, ADismissedDiagnosticsOfferIsNotAcceptedAndIsNotMadeAgainInThisRun) {
  fakes_.diagnosticsFake.previousRun = LogFields{{QStringLiteral("phase"), QStringLiteral("scanning")}};
  auto offering = start(offered(screen_, fakes_, DiagnosticsReportReason::uncleanShutdown, nullptr, log_));
  page_->settle();
  QWidget* dialog = page_->find("diagnosticsPrompt.dialog");
  ASSERT_NE(dialog, nullptr);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
  page_->settle();
  ASSERT_TRUE(offering->done);
  EXPECT_EQ(logged(QStringLiteral("diagnostics_prompt_shown")), QStringList{R"({"reason":"uncleanShutdown"})"});
  EXPECT_EQ(logged(QStringLiteral("diagnostics_prompt_result")),
            QStringList{R"({"reason":"uncleanShutdown","accepted":false})"});
  EXPECT_EQ(fakes_.diagnosticsFake.previousUncleanRun(), std::nullopt) << "no screen offers it again";
  EXPECT_TRUE(fakes_.desktopFake.shared.isEmpty());
}

TEST_F(PromptsTest, AnAcceptedOfferAfterAFailedCommitSendsTheReportOrSaysWhyNot) {
  for (const bool stagingFails : {false, true}) {
    SCOPED_TRACE(stagingFails);
    fakes_.diagnosticsFake.stageFailure =
        stagingFails ? std::make_exception_ptr(std::runtime_error("disk full")) : nullptr;
    // The fakes serve both passes. Without clearing, the second pass, which expects nothing shared
    // when staging fails, would still find the report of the first.
    fakes_.diagnosticsFake.failures.clear();
    fakes_.desktopFake.shared.clear();
    auto offering = start(offered(screen_, fakes_, DiagnosticsReportReason::commitFailed,
                                  std::make_exception_ptr(std::runtime_error("failed to set decision")), log_));
    page_->settle();
    QWidget* dialog = page_->find("diagnosticsPrompt.dialog");
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Something went wrong. Please try again.\n\nSome photos")));
    page_->click("diagnosticsPrompt.send");
    ASSERT_TRUE(offering->done);
    EXPECT_EQ(fakes_.desktopFake.shared.size(), stagingFails ? 0 : 1);
    // With staging working, the last entry is the commit error that led to the offer; with staging
    // failing, it is the staging error, under a name that carries the reason.
    EXPECT_EQ(fakes_.diagnosticsFake.failures.last(), stagingFails
                                                          ? QStringLiteral("diagnostics_prompt_commitFailed: disk full")
                                                          : QStringLiteral("commit: failed to set decision"));
    EXPECT_EQ(message(),
              stagingFails ? QStringLiteral("Something went wrong. Please try again.") : QStringLiteral("<none>"));
    SnackbarQueue::of(&page_->navigator()).clearAll();
  }
}

TEST_F(PromptsTest, AReportThatCannotBeStagedIsToldAndAnswersFalse) {
  fakes_.diagnosticsFake.stageFailure = std::make_exception_ptr(std::runtime_error("disk full"));
  EXPECT_FALSE(awaitTask(shareDiagnosticsBundle(screen_, fakes_)));
  EXPECT_EQ(message(), QStringLiteral("Something went wrong. Please try again."));
  // The name differs from the one recorded when an offer's report fails to stage, so the entry
  // tells which way the report was asked for. Comparing the whole list also proves that it is
  // recorded once.
  EXPECT_EQ(fakes_.diagnosticsFake.failures, QStringList{QStringLiteral("diagnostics_share: disk full")});
  EXPECT_TRUE(fakes_.desktopFake.shared.isEmpty());
}

TEST_F(PromptsTest, AReportSharedWithoutAControlComesFromTheMiddleOfTheWindow) {
  EXPECT_TRUE(awaitTask(shareDiagnosticsBundle(screen_, fakes_)));
  ASSERT_EQ(fakes_.desktopFake.shared.size(), 1);
  const ShareRequest& shared = fakes_.desktopFake.shared.front();
  EXPECT_FALSE(shared.anchored);
  // With no control to point at, a one-pixel rectangle at the window's centre, in global
  // coordinates, is the origin: in a window of 1024 by 700 that is its point (511, 349).
  EXPECT_EQ(shared.origin.size(), QSize(1, 1));
  QWidget* window = screen_->window();
  EXPECT_EQ(shared.origin.topLeft(), window->mapToGlobal(window->rect().center()));
  EXPECT_EQ(shared.fileType, QStringLiteral("text/plain"));
}

// ---- Window and services gone while an offer awaits ---------------------------------------------
// The awaited chains resume from the event loop once both are destroyed (as when the application
// quits over an open offer): they must end without touching either (ASan or valgrind tells when
// they do).

TEST_F(PromptsTest, ADiagnosticsOfferWhoseWindowAndServicesGoWhileItAsksEndsQuietly) {
  for (const DiagnosticsReportReason reason :
       {DiagnosticsReportReason::uncleanShutdown, DiagnosticsReportReason::commitFailed}) {
    SCOPED_TRACE(reasonName(reason).toStdString());
    // Services and page apart from the fixture's, so that both can be destroyed while the offer
    // waits. The log stays with the fixture and outlives the offer, whose result is still written
    // there.
    auto services = std::make_unique<testing::FakeAppServices>();
    services->diagnosticsFake.previousRun = LogFields{{QStringLiteral("phase"), QStringLiteral("scanning")}};
    auto* screen = new QWidget;
    auto page = std::make_unique<testing::PageDriver>(screen, QSize{1024, 700});
    auto offering = start(offered(screen, *services, reason, nullptr, log_));
    ASSERT_NE(page->waitFor("diagnosticsPrompt.dialog"), nullptr);
    // The services go first, so they are already gone when the destroyed dialog lets the offer
    // resume.
    services.reset();
    page.reset();  // its dialog goes too, and the offer resumes
    ASSERT_TRUE(QTest::qWaitFor([&] { return offering->done; }, 5000));
  }
  EXPECT_EQ(logged(QStringLiteral("diagnostics_prompt_result")),
            (QStringList{R"({"reason":"uncleanShutdown","accepted":false})",
                         R"({"reason":"commitFailed","accepted":false})"}));
}

TEST_F(PromptsTest, AnAcceptedTidyOfferWhoseServicesGoMeanwhileArmsNothing) {
  auto services = std::make_unique<testing::FakeAppServices>();
  auto* screen = new QWidget;
  auto page = std::make_unique<testing::PageDriver>(screen, QSize{1024, 700});
  auto offering = start(maybeOfferTidyReminder(screen, *services, 0, 10, log_));
  page->click(page->waitFor("tidyReminderOffer.accept"));
  page.reset();
  services.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return offering->done; }, 5000));
  // Accept was pressed, yet the answer is the same std::nullopt as after a refusal, because no
  // services are left to store or schedule a cadence.
  EXPECT_EQ(*offering->result, std::nullopt);
}

}  // namespace
}  // namespace tovrin::app
