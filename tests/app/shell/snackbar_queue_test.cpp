// The window's snackbar queue on a clock moved by hand: one at a time in order, each closing
// at its own duration (actions or not), hideCurrent and clearAll, the action running once, and
// a snackbar that stays when the page that showed it is popped; a screen's newer message in
// place of its older ones, and a message shown at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/snackbar.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_ui_clock.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::FakeUiClock;

// The order of the members matters: they are built as declared, and the queue is installed on the
// navigator with the clock, so both must exist before it.
struct SnackbarWindow {
  SnackbarWindow() : navigator(new QWidget), queue(SnackbarQueue::install(&navigator, clock)) {
    navigator.resize(800, 600);
    navigator.show();
  }

  // Empty when no snackbar is shown, so a comparison with an expected text fails plainly instead
  // of reading through null.
  QString shownText() const { return queue.current() ? queue.current()->text() : QString(); }

  FakeUiClock clock;
  Navigator navigator;
  SnackbarQueue& queue;
};

// The screen and showAtOnce keep their defaults here; tests that need them set them on the
// returned request.
SnackbarRequest message(const QString& text, std::chrono::milliseconds duration = 4000ms,
                        const QString& actionLabel = {}) {
  SnackbarRequest request;
  request.text = text;
  request.duration = duration;
  request.actionLabel = actionLabel;
  return request;
}

TEST(SnackbarQueueTest, OneAtATimeInOrderEachClosingAtItsDurationActionOrNot) {
  const struct {
    const char* text;
    std::chrono::milliseconds duration;
    const char* action;
  } cases[] = {{"undo on the swipe review", 3000ms, "Undo"},
               {"undo on the review", 5000ms, "Undo"},
               {"plain message", 4000ms, ""}};
  SnackbarWindow window;
  std::vector<QCoro::Task<SnackbarClosedReason>> closed;
  for (const auto& c : cases) {
    closed.push_back(window.queue.show(message(QString::fromUtf8(c.text), c.duration, QString::fromUtf8(c.action))));
  }
  // Three were asked for: one is shown and does not count as queued, so 2 are left.
  EXPECT_EQ(window.queue.queued(), 2);
  for (size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(cases[index].text);
    EXPECT_EQ(window.shownText(), QString::fromUtf8(cases[index].text));
    // An empty label must give a snackbar without a button, not one with a blank button.
    EXPECT_EQ(window.queue.current()->action() != nullptr, *cases[index].action != '\0');
    // For the first case this moves the clock by 2999 ms and then by 1 ms. A queued snackbar's
    // time starts when it is shown, so every round counts from zero again.
    window.clock.advance(cases[index].duration - 1ms);
    EXPECT_EQ(window.shownText(), QString::fromUtf8(cases[index].text)) << "still shown 1 ms before its time";
    window.clock.advance(1ms);
    // Awaiting the close also lets the next snackbar take its place before the next round looks at
    // it.
    EXPECT_EQ(awaitTask(std::move(closed[index])), SnackbarClosedReason::timeout);
  }
  EXPECT_EQ(window.queue.current(), nullptr);
}

TEST(SnackbarQueueTest, HideCurrentShowsTheNextAndClearAllDropsTheQueuedToo) {
  SnackbarWindow window;
  auto first = window.queue.show(message(QStringLiteral("first")));
  auto second = window.queue.show(message(QStringLiteral("second")));
  auto third = window.queue.show(message(QStringLiteral("third")));
  auto fourth = window.queue.show(message(QStringLiteral("fourth")));

  // Only the shown one goes, answered with `hidden`; the three behind it stay queued.
  window.queue.hideCurrent();
  EXPECT_EQ(awaitTask(std::move(first)), SnackbarClosedReason::hidden);
  EXPECT_EQ(window.shownText(), QStringLiteral("second"));
  // 3000 of the second's 4000 ms, so it is left in the middle of its time when everything is
  // cleared.
  window.clock.advance(3000ms);
  EXPECT_EQ(window.shownText(), QStringLiteral("second")) << "its own duration starts when it shows";

  window.queue.clearAll();
  EXPECT_EQ(window.queue.current(), nullptr);
  EXPECT_EQ(window.queue.queued(), 0);
  // The shown one and the two queued ones get the same reason, although the last two were never
  // seen. Each show() is answered, even for a message that did not appear.
  for (auto* task : {&second, &third, &fourth}) EXPECT_EQ(awaitTask(std::move(*task)), SnackbarClosedReason::removed);
  // Longer than any of the durations, so a timer left running by clearAll would show itself here.
  window.clock.advance(10000ms);
  EXPECT_EQ(window.queue.current(), nullptr) << "nothing queued comes back";
}

TEST(SnackbarQueueTest, TheActionRunsOnceAndClosesItsOwnSnackbarOnly) {
  SnackbarWindow window;
  int undone = 0;
  int otherActions = 0;
  SnackbarRequest undo = message(QStringLiteral("Marked 3 photos for deletion."), 5000ms, QStringLiteral("Undo"));
  undo.onAction = [&] { ++undone; };
  SnackbarRequest next = message(QStringLiteral("next"), 4000ms, QStringLiteral("Open"));
  next.onAction = [&] { ++otherActions; };
  auto undoClosed = window.queue.show(undo);
  auto nextClosed = window.queue.show(next);

  // Fetched once, so that both clicks go to the first snackbar's button. Asking the queue again
  // after the first click would give the button of "next", or none.
  KitButton* action = window.queue.current()->action();
  action->click();
  action->click();  // a second press lands on the snackbar already closed
  EXPECT_EQ(undone, 1);
  // The second click must neither repeat the undo nor reach through to the snackbar that has come
  // up since.
  EXPECT_EQ(otherActions, 0);
  EXPECT_EQ(awaitTask(std::move(undoClosed)), SnackbarClosedReason::action);
  EXPECT_EQ(window.shownText(), QStringLiteral("next"));
  window.clock.advance(4000ms);
  EXPECT_EQ(awaitTask(std::move(nextClosed)), SnackbarClosedReason::timeout);
}

TEST(SnackbarQueueTest, AScreensNewerMessageReplacesItsOlderOnesButNotItsOfferedAction) {
  // Plain objects are enough as screens: the tests use them only to tell one sender from another.
  QObject trash;
  QObject review;
  const auto from = [](QObject* screen, const char* text, const char* action = "") {
    SnackbarRequest request = message(QString::fromUtf8(text), 4000ms, QString::fromUtf8(action));
    request.from = screen;
    return request;
  };
  const struct {
    const char* name;
    std::vector<SnackbarRequest> asked;
    std::vector<const char*> shownInTurn;
  } cases[] = {
      {"a burst of one screen's messages shows only the latest",
       {from(&trash, "restored 1"), from(&trash, "restored 2"), from(&trash, "restored 3")},
       {"restored 3"}},
      {"another screen's message waits; the queued one of the same screen is replaced",
       {from(&trash, "restored 1"), from(&review, "marked"), from(&review, "marked again"), from(&trash, "restored 2")},
       {"restored 2", "marked again"}},
      {"an offered Undo is not taken away by a plain message of its screen",
       {from(&review, "marked", "Undo"), from(&review, "nothing new")},
       {"marked", "nothing new"}},
      {"a newer Undo of the same screen replaces the older Undo",
       {from(&review, "marked", "Undo"), from(&review, "marked again", "Undo")},
       {"marked again"}},
      {"a message that names no screen queues", {message("plain 1"), message("plain 2")}, {"plain 1", "plain 2"}},
  };
  // In the second case "restored 1" is shown and "marked" waits. "marked again" takes the place of
  // "marked" in the queue, then "restored 2" takes the place of the shown "restored 1". What
  // appears is "restored 2", then "marked again".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SnackbarWindow window;
    std::vector<QCoro::Task<SnackbarClosedReason>> closed;
    // All messages are asked for before the clock moves, so none of them can close by its time
    // while the others arrive.
    for (const SnackbarRequest& request : c.asked) closed.push_back(window.queue.show(request));
    for (const char* text : c.shownInTurn) {
      EXPECT_EQ(window.shownText(), QString::fromUtf8(text));
      // Every request here lasts 4000 ms, so one step closes the shown snackbar and brings up the
      // next.
      window.clock.advance(4000ms);
    }
    EXPECT_EQ(window.queue.current(), nullptr);
    int replaced = 0;
    for (auto& task : closed) replaced += awaitTask(std::move(task)) == SnackbarClosedReason::replaced ? 1 : 0;
    // Each message that did not get its turn must have been answered `replaced`: in the second
    // case 4 asked less 2 shown makes 2.
    EXPECT_EQ(replaced, static_cast<int>(c.asked.size() - c.shownInTurn.size()));
  }
}

TEST(SnackbarQueueTest, AMessageShownAtOnceGoesBeforeEveryOther) {
  SnackbarWindow window;
  QObject trash;
  SnackbarRequest restored = message(QStringLiteral("restored"));
  // Names a screen while the urgent message below names none, so it is showAtOnce that ends this
  // one and not the rule for messages of the same screen.
  restored.from = &trash;
  auto restoredClosed = window.queue.show(restored);
  auto otherClosed = window.queue.show(message(QStringLiteral("other")));
  SnackbarRequest undo = message(QStringLiteral("moved to the Trash"), 5000ms, QStringLiteral("Undo"));
  undo.showAtOnce = true;
  auto undoClosed = window.queue.show(undo);

  EXPECT_EQ(window.shownText(), QStringLiteral("moved to the Trash"));
  ASSERT_NE(window.queue.current()->action(), nullptr);
  // The shown message is given up for good and does not come back afterwards; the queued "other"
  // keeps its place.
  EXPECT_EQ(awaitTask(std::move(restoredClosed)), SnackbarClosedReason::replaced);
  window.clock.advance(5000ms);
  EXPECT_EQ(awaitTask(std::move(undoClosed)), SnackbarClosedReason::timeout);
  EXPECT_EQ(window.shownText(), QStringLiteral("other")) << "the queued one still follows";
}

TEST(SnackbarQueueTest, APoppedPagesSnackbarStaysOnThePageBelowAboveNoBar) {
  SnackbarWindow window;
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Without margins the bar ends exactly at the page's lower edge, which the sums below rely on.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  auto* bar = new QLabel(QStringLiteral("bottom bar"));
  bar->setFixedHeight(80);
  layout->addWidget(bar);
  SnackbarQueue::setBottomBar(page, bar);
  auto pageAnswer = window.navigator.push<int>(page);
  // The layout has to place the bar before the snackbar is positioned above it.
  QApplication::processEvents();

  // The queue is found from a widget inside the page, and it must be the window's own queue, as
  // the next line checks.
  auto closed = SnackbarQueue::of(bar).show(message(QStringLiteral("Restored to its original location"), 4000ms));
  Snackbar* shown = window.queue.current();
  ASSERT_NE(shown, nullptr);
  // QRect::bottom() is the last row inside the rectangle, hence the final 1: in a window 600 high
  // that is row 503.
  EXPECT_EQ(shown->geometry().bottom(), 600 - 80 - 16 - 1) << "16 above the page's bottom bar";

  window.clock.advance(1000ms);
  window.navigator.pop();
  // Deletes the page together with its bar, so the snackbar must no longer depend on either of
  // them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.queue.current(), shown);
  EXPECT_TRUE(shown->isVisible());
  // The root page has no bottom bar, so the snackbar moves down by the bar's 80, to row 583.
  EXPECT_EQ(shown->geometry().bottom(), 600 - 16 - 1) << "16 above the root page's bottom";
  // 1000 and 3000 ms make the full 4000: neither the pop nor the move starts the time again.
  window.clock.advance(3000ms);
  EXPECT_EQ(awaitTask(std::move(closed)), SnackbarClosedReason::timeout);
}

}  // namespace
}  // namespace tovrin::app
