// The navigator's stack: what each way of leaving a page answers its opener, which entry is
// current under pages, dialogs and sheets, named routes, and the mounted guard of a page
// whose awaited work ends after it left; the keyboard focus going back to the page when what
// stood over it leaves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "shell/back_button.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "shell/navigator_routes.h"
#include "support/await_task.h"
#include "support/gate.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;

// Pages that left are deleted through deleteLater, and processing events outside an event loop
// does not deliver such deletions. The null receiver means the pending deletions of every object
// in this thread.
void deleteLeftPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A pushed page with a back arrow in its title bar.
QWidget* pageWithBackArrow() {
  auto* page = new QWidget;
  // The page owns the button. The cases below find it by its object name, "nav.back".
  new BackButton(page);
  return page;
}

// `leave` gets the owning pointer itself, not the navigator, so that a case can also destroy the
// navigator. An empty `expected` means the opener is answered with none.
struct LeavingCase {
  const char* name;
  std::function<void(std::unique_ptr<Navigator>&, QWidget* page)> leave;
  std::optional<int> expected;
};

TEST(NavigatorTest, EveryWayOfLeavingAPageAnswersItsOpener) {
  const LeavingCase cases[] = {
      {"pop with a value", [](auto& navigator, QWidget*) { navigator->pop(7); }, 7},
      {"pop without a value", [](auto& navigator, QWidget*) { navigator->pop(); }, std::nullopt},
      {"back arrow",
       [](auto&, QWidget* page) {
         QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("nav.back")), Qt::LeftButton);
       },
       std::nullopt},
      {"replace", [](auto& navigator, QWidget*) { auto ignored = navigator->template replace<int>(new QWidget); },
       std::nullopt},
      {"page destroyed", [](auto&, QWidget* page) { delete page; }, std::nullopt},
      {"navigator destroyed", [](auto& navigator, QWidget*) { navigator.reset(); }, std::nullopt},
      {"a button of the page closes it with a value",
       [](auto& navigator, QWidget* page) {
         navigator->close(page->findChild<QWidget*>(QStringLiteral("nav.back")), 3);
       },
       3},
  };
  // Each case gets a navigator of its own, since a case may leave it destroyed or with another
  // page on it.
  for (const LeavingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto navigator = std::make_unique<Navigator>(new QLabel(QStringLiteral("root")));
    navigator->resize(400, 300);
    navigator->show();
    QWidget* page = pageWithBackArrow();
    QCoro::Task<std::optional<int>> answer = navigator->push<int>(page);
    ASSERT_EQ(navigator->currentWidget(), page);
    // Taken while the page is still there; two of the cases destroy the page outright, and the
    // guard is asked again after that.
    const MountedGuard mounted(page);
    c.leave(navigator, page);
    // The answer is awaited only after the leaving, so it must be kept for an opener that asks
    // late, even when the navigator itself is gone.
    EXPECT_EQ(awaitTask(std::move(answer)), c.expected);
    if (navigator) {
      // Replacing leaves the root and the new page, 2 entries; the other ways leave only the root,
      // 1. The name is compared as a std::string because comparing two char pointers would compare
      // addresses.
      EXPECT_EQ(navigator->depth(), c.name == std::string("replace") ? 2 : 1);
    }
    EXPECT_FALSE(mounted);
    // Pages closed but not yet deleted are cleared away here, so they do not reach into the next
    // case.
    deleteLeftPages();
  }
}

TEST(NavigatorTest, AnEntryOverThePageMakesItNotCurrentUntilItLeaves) {
  const struct {
    const char* name;
    Navigator::EntryKind kind;
  } cases[] = {{"page", Navigator::EntryKind::page},
               {"dialog", Navigator::EntryKind::dialog},
               {"sheet", Navigator::EntryKind::sheet}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* root = new QWidget;
    auto* inside = new QLabel(root);  // a widget on the page counts as the page
    Navigator navigator(root);
    navigator.resize(400, 300);
    EXPECT_TRUE(navigator.isCurrent(root));
    EXPECT_TRUE(navigator.isCurrent(inside));

    auto* over = new QWidget;
    // open() hands back the pending result itself, so the test can ask isDone() without awaiting a
    // task.
    std::shared_ptr<PendingResult> answer = navigator.open(over, c.kind);
    EXPECT_FALSE(navigator.isCurrent(root));
    EXPECT_FALSE(navigator.isCurrent(inside));
    // Mounted and current differ: the page under an entry is still on the stack, so work it
    // awaited may go on, but it is not the one in front.
    EXPECT_TRUE(navigator.isMounted(inside));
    EXPECT_TRUE(navigator.isCurrent(over));
    EXPECT_EQ(navigator.topEntry(), over);
    // Only an entry of kind page becomes the top page. With a dialog or a sheet, topEntry() is the
    // overlay while topPage() stays the root.
    EXPECT_EQ(navigator.topPage(), c.kind == Navigator::EntryKind::page ? over : root);
    EXPECT_EQ(navigator.currentWidget(), navigator.topPage()) << "overlays leave the page below shown";

    // A pop without a value still completes the opener's result.
    navigator.pop();
    EXPECT_TRUE(answer->isDone());
    EXPECT_TRUE(navigator.isCurrent(root));
    deleteLeftPages();
  }
}

TEST(NavigatorTest, TheFocusGoesBackToThePageWhenWhatStoodOverItLeaves) {
  const struct {
    const char* name;
    bool sheet;
    std::function<void(Navigator&, QWidget* content)> leave;
  } cases[] = {
      {"a sheet closed with Escape", true,
       [](Navigator&, QWidget* content) { QTest::keyClick(content->findChild<QPushButton*>(), Qt::Key_Escape); }},
      {"a dialog closed by its answer", false,
       [](Navigator& navigator, QWidget* content) { navigator.close(content); }},
      {"a sheet closed by a pop", true, [](Navigator& navigator, QWidget*) { navigator.pop(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* root = new QWidget;
    auto* field = new QLineEdit(root);
    Navigator navigator(root);
    navigator.resize(400, 300);
    navigator.show();
    navigator.activateWindow();
    // A widget has the focus only in an active window, so without this wait the checks of
    // hasFocus() could fail for reasons unrelated to the navigator.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    auto* content = new QWidget;
    new QPushButton(QStringLiteral("OK"), content);
    // Both calls take a widget of the page below, here the root, and return the same task type, so
    // the rest of the case does not depend on the kind.
    auto answer = c.sheet ? showSheet<int>(root, content) : showDialog<int>(root, content);
    // Lets the posted events of the opening run before the focus is looked at. The next check
    // matters: had the field kept the focus, its having it at the end would prove nothing.
    processPostedEvents();
    ASSERT_FALSE(field->hasFocus()) << "the overlay took the focus";
    c.leave(navigator, content);
    // The opener's answer comes first; the focus must be back by the time the opener goes on.
    awaitTask(std::move(answer));
    EXPECT_TRUE(field->hasFocus()) << "focus on: "
                                   << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "nothing");
    deleteLeftPages();
  }
}

TEST(NavigatorTest, LeavingAPageClosesTheDialogsOverItWithNone) {
  Navigator navigator(new QWidget);
  auto* page = new QWidget;
  QCoro::Task<std::optional<QString>> pageAnswer = navigator.push<QString>(page);
  auto* dialog = new QWidget;
  std::shared_ptr<PendingResult> dialogAnswer = navigator.open(dialog, Navigator::EntryKind::dialog);
  const MountedGuard dialogMounted(dialog);

  // Closes the page by its widget although the dialog is on top of it. The depth falls from 3 to 1
  // in one call, and the value goes to the page's opener.
  navigator.close(page, QStringLiteral("done"));
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_EQ(awaitTask(std::move(pageAnswer)), QStringLiteral("done"));
  EXPECT_TRUE(dialogAnswer->isDone());
  EXPECT_FALSE(dialogMounted);
}

TEST(NavigatorTest, PoppingToTheFirstRouteFromOutsideAnswersEveryPageNone) {
  Navigator navigator(new QWidget);
  auto first = navigator.push<int>(new QWidget);
  auto second = navigator.push<int>(new QWidget);
  std::shared_ptr<PendingResult> dialog = navigator.open(new QWidget, Navigator::EntryKind::dialog);

  // Three entries lie over the root: two pages and a dialog. One call removes them all, and each
  // opener is answered, not just that of the topmost.
  popToFirstRoute(&navigator);  // the menu handler's way back to the home screen
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_TRUE(dialog->isDone());
  EXPECT_EQ(awaitTask(std::move(second)), std::nullopt);
  EXPECT_EQ(awaitTask(std::move(first)), std::nullopt);
}

TEST(NavigatorTest, TheRootPageIsNeverPoppedAndReplacingItPushes) {
  auto* root = new QWidget;
  Navigator navigator(root);
  // Neither a pop with a value nor a close by widget may remove the last page; both leave the
  // stack as it was.
  navigator.pop(1);
  navigator.close(root);
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_TRUE(navigator.isCurrent(root));

  auto* page = new QWidget;
  // With only the root there is nothing to replace, so the new page goes on top and the depth
  // becomes 2.
  auto answer = navigator.replace<int>(page);
  EXPECT_EQ(navigator.depth(), 2);
  EXPECT_TRUE(navigator.isMounted(root));
  EXPECT_TRUE(navigator.isCurrent(page));
}

TEST(NavigatorTest, AnAnswerOfAnotherTypeThanAwaitedFailsTheOpener) {
  Navigator navigator(new QWidget);
  QCoro::Task<std::optional<int>> answer = navigator.push<int>(new QWidget);
  // The wrong type does not throw here, where the page is popped. It comes out at the opener's
  // await, as the opener alone knows which type it asked for.
  navigator.pop(QStringLiteral("text"));
  EXPECT_THROW(awaitTask(std::move(answer)), WrongAnswerTypeError);
}

TEST(NavigatorTest, NamedRoutesBuildTheirPageAndAnUnknownNameFails) {
  Navigator navigator(new QWidget);
  QPointer<QWidget> built;
  // The builder fills `built` by reference, so the test can tell whether and when it ran. The
  // pointer empties itself if the page is deleted.
  navigator.registerRoute(QStringLiteral("/settings"), [&built] {
    built = new QLabel(QStringLiteral("settings"));
    return built.data();
  });
  // The error comes from the call itself, since the returned task is not awaited.
  EXPECT_THROW(navigator.pushNamed(QStringLiteral("/nowhere")), UnknownRouteError);
  EXPECT_EQ(navigator.depth(), 1) << "nothing is shown for an unknown name";

  QCoro::Task<EntryAnswer> answer = navigator.pushNamed(QStringLiteral("/settings"));
  // The page is built and shown by the call, before the answer is awaited.
  ASSERT_TRUE(built);
  EXPECT_TRUE(navigator.isCurrent(built));
  EXPECT_EQ(Navigator::routeOf(built), QStringLiteral("/settings")) << "the page knows its route";
  // The root was given to the constructor and not reached by a route, so its route is empty.
  EXPECT_EQ(Navigator::routeOf(navigator.widget(0)), QString());
  navigator.pop(QStringLiteral("saved"));
  const EntryAnswer answered = awaitTask(std::move(answer));
  ASSERT_TRUE(answered.has_value());
  // pushNamed has no answer type to check against, so the opener gets the raw std::any. The cast
  // needs the exact type that was popped, here QString.
  EXPECT_EQ(std::any_cast<QString>(*answered), QStringLiteral("saved"));
}

TEST(NavigatorTest, APoppedPageLingersUnmountedUntilItsDeferredDeletion) {
  Navigator navigator(new QWidget);
  QPointer<QWidget> page = new QWidget;
  auto answer = navigator.push<int>(page);
  const MountedGuard mounted(page);
  EXPECT_TRUE(mounted);

  navigator.pop();
  // The object outlives its place on the stack until the event loop deletes it, so a live pointer
  // is no proof that a page is mounted. That is what the guard is for.
  EXPECT_TRUE(page) << "still alive";
  EXPECT_FALSE(mounted);
  deleteLeftPages();
  EXPECT_FALSE(page);
  EXPECT_FALSE(mounted);
}

// A page that asks a service when it opens and shows the answer, checking that it is still
// mounted first.
class AskingPage final : public QWidget {
 public:
  // Asking in the constructor body is fine because the label and the task member are set up by
  // then. The coroutine runs at once up to its first wait.
  explicit AskingPage(testing::Gate& serviceAnswers) : label_(new QLabel(this)) { ask(serviceAnswers); }

  // Static, because the page is already deleted when the coroutine sets it.
  static inline bool stoppedQuietly = false;

 private:
  void ask(testing::Gate& serviceAnswers) {
    // The lambda captures nothing and takes the page and the gate as parameters. Parameters are
    // kept in the coroutine's frame, while captures would live in the lambda object, which is gone
    // at the end of this statement, before the coroutine resumes.
    asking_ = [](AskingPage* self, testing::Gate& answers) -> QCoro::Task<> {
      // A local of the coroutine and not a member of the page, so it can still be asked after the
      // page is deleted. It has to be made before the wait, while `self` is valid.
      const MountedGuard mounted(self);
      QCoro::Task<> answer = answers.passage();
      co_await answer;
      // From the wait on, `self` may dangle; nothing of the page may be touched before this check.
      if (!mounted) {
        stoppedQuietly = true;
        co_return;
      }
      self->label_->setText(QStringLiteral("answered"));
    }(this, serviceAnswers);
  }

  QLabel* label_;
  QCoro::Task<> asking_;
};

TEST(NavigatorTest, APageWhoseServiceAnswersAfterItsPopStopsQuietly) {
  testing::Gate serviceAnswers;
  Navigator navigator(new QWidget);
  QPointer<QWidget> page = new AskingPage(serviceAnswers);
  auto answer = navigator.push<int>(page);
  // Popped and deleted while the service still owes its answer, so the coroutine resumes with its
  // page gone.
  navigator.pop();
  deleteLeftPages();
  ASSERT_FALSE(page);

  serviceAnswers.open();
  // The second round delivers what the first one may have posted in turn.
  processPostedEvents();
  processPostedEvents();
  EXPECT_TRUE(AskingPage::stoppedQuietly);
}

}  // namespace
}  // namespace tovrin::app
