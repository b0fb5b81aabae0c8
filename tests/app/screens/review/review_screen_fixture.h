// The review screen pushed on a navigator over the shell's fake services, in English, with
// a fake swipe review and commit hand-over that record what they were given, a "/settings"
// route of a plain page, and helpers to find, click and read its widgets.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTabBar>
#include <QTest>
#include <any>
#include <memory>

#include "app/screens/review/review_fakes.h"
#include "l10n/lookup.h"
#include "screens/review/review_screen.h"
#include "screens/review/review_screen_slots.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "theme/motion_preference.h"
#include "utils/app_locale.h"
#include "utils/detached_task.h"

namespace tovrin::testing {

// The swipe review pages the screen pushed, with what each was given.
struct FakeSwipeReviews {
  std::vector<app::SwipeReviewRequest> requests;
  QPointer<QWidget> open;

  std::function<QWidget*(app::SwipeReviewRequest)> factory() {
    return [this](app::SwipeReviewRequest request) {
      requests.push_back(std::move(request));
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("swipe.page"));
      open = page;
      return page;
    };
  }
};

// The commit hand-over: counts each call; a call waits while `hold` is held.
struct FakeCommitFlows {
  int commitsOpened = 0;
  int clears = 0;
  int flowsMade = 0;
  int flowsGone = 0;

  class Flow final : public app::ReviewCommitFlow {
   public:
    explicit Flow(FakeCommitFlows& owner) : owner_(owner) { ++owner_.flowsMade; }
    ~Flow() override { ++owner_.flowsGone; }
    QCoro::Task<> openCommitScreen() override {
      ++owner_.commitsOpened;
      co_return;
    }
    QCoro::Task<> clearAllPendingDeletes() override {
      ++owner_.clears;
      co_return;
    }

   private:
    FakeCommitFlows& owner_;
  };

  std::function<std::unique_ptr<app::ReviewCommitFlow>(app::ReviewScreen&)> factory() {
    return [this](app::ReviewScreen&) { return std::make_unique<Flow>(*this); };
  }
};

class ReviewScreenTest : public ::testing::Test {
 public:
  ReviewScreenTest() {
    app::appLocale().setValue(l10n::parseLocale("en"));
    app::MotionPreference::instance().setOverride(false);
  }
  ~ReviewScreenTest() override {
    close();
    app::MotionPreference::instance().setOverride(std::nullopt);
    app::appLocale().setValue(std::nullopt);
  }

  // Pushes the review of `summary` on a fresh navigator of `size`.
  void open(bridge::ScanSummaryDto summary, app::AppSettings settings = {}, QSize size = {1024, 700}) {
    close();
    fakes_ = std::make_unique<FakeAppServices>();
    swipes = FakeSwipeReviews();
    commits = FakeCommitFlows();
    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("home.page"));
    navigator_ = std::make_unique<app::Navigator>(home);
    navigator_->registerRoute(QStringLiteral("/settings"), [] {
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("settings.page"));
      return page;
    });
    app::SnackbarQueue::install(navigator_.get(), fakes_->clockFake);
    navigator_->resize(size);
    navigator_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator_.get()));
    app::ReviewScreenSlots parts;
    parts.swipeReviewPage = swipes.factory();
    parts.commitFlow = commitFlowInstead ? commitFlowInstead : commits.factory();
    screen_ = new app::ReviewScreen(*fakes_, std::move(summary), std::move(settings),
                                    app::ReviewScan{.roots = {QStringLiteral("/photos")}}, std::move(parts));
    app::detach(navigator_->push<bool>(screen_));
    settle();
  }
  void close() {
    navigator_.reset();
    settle();
  }
  void resize(QSize size) {
    navigator_->resize(size);
    settle();
  }
  void settle() {
    for (int turn = 0; turn < 3; ++turn) {
      processPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  template <typename T = QWidget>
  T* find(const QString& name) const {
    for (T* widget : navigator_->findChildren<T*>(name)) {
      if (widget->isVisible()) return widget;
    }
    return nullptr;
  }
  void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    click(find(name));
  }
  QTabBar* tabBar() const { return find<QTabBar>(QStringLiteral("review.tabBar")); }
  void clickTab(int index) {
    QTabBar* tabs = tabBar();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    settle();
  }
  int countOf(app::usage::UsageCounter counter) const {
    const auto& counted = fakes_->usageFake.counted;
    return static_cast<int>(std::count(counted.begin(), counted.end(), counter));
  }
  app::ReviewState& state() const { return screen_->state(); }
  FakeAppServices& fakes() const { return *fakes_; }
  app::Navigator& navigator() const { return *navigator_; }
  app::ReviewScreen* screen() const { return screen_; }
  // The answer the swipe review pops: the next tab, or none (back).
  void finishSwipe(std::optional<int> nextTabIndex) {
    ASSERT_TRUE(swipes.open) << "no swipe review is open";
    if (nextTabIndex) {
      navigator_->pop(std::any(app::SwipeReviewResult{*nextTabIndex}));
    } else {
      navigator_->pop();
    }
    settle();
  }

  FakeSwipeReviews swipes;
  FakeCommitFlows commits;
  // A commit hand-over in the recording fake's place (the real one), for the next open().
  std::function<std::unique_ptr<app::ReviewCommitFlow>(app::ReviewScreen&)> commitFlowInstead;

 private:
  std::unique_ptr<FakeAppServices> fakes_ = std::make_unique<FakeAppServices>();
  std::unique_ptr<app::Navigator> navigator_;
  app::ReviewScreen* screen_ = nullptr;
};

// Exact copies, similar shots, screenshots, low quality and other photos: every tab has
// something.
inline bridge::ScanSummaryDto everyKindOfPhoto() {
  bridge::ScanSummaryDto summary;
  summary.groups = {exactGroup(1, {photo(11, {.keeper = true}), photo(12)}),
                    similarGroup(2, {photo(21, {.keeper = true}), photo(22), photo(23)})};
  summary.screenshots = {photo(31), photo(32)};
  summary.unusable = {photo(41, {.blur = 1.0, .unusable = true})};
  summary.ungrouped = {photo(51), photo(52)};
  summary.totalPhotos = 10;
  return summary;
}

}  // namespace tovrin::testing
