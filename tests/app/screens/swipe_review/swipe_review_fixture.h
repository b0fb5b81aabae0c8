// The swipe review opened from a real review screen over the shell's fake services: the
// review's state holds the marks and the page changes them through the callbacks the review
// gives it, as in the application. In English, animations off unless a test turns them on;
// keys are sent to the page as the window would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "app/screens/review/review_fakes.h"
#include "l10n/lookup.h"
#include "packages/ui_kit/snackbar.h"
#include "screens/review/review_screen.h"
#include "screens/swipe_review/swipe_review_screen.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/ui_wait.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"
#include "utils/app_locale.h"
#include "utils/detached_task.h"

namespace tovrin::testing {

class SwipeReviewTest : public ::testing::Test {
 public:
  SwipeReviewTest() {
    app::appLocale().setValue(l10n::parseLocale("en"));
    app::MotionPreference::instance().setOverride(false);
  }
  ~SwipeReviewTest() override {
    close();
    app::MotionPreference::instance().setOverride(std::nullopt);
    app::appLocale().setValue(std::nullopt);
  }

  // The review of `summary`, then the swipe review of its tab `kind` from `startPhotoId`.
  void open(bridge::ScanSummaryDto summary, app::ReviewTabKind kind, std::int64_t startPhotoId,
            QSize size = {1000, 700}) {
    close();
    fakes_ = std::make_unique<FakeAppServices>();
    navigator_ = std::make_unique<app::Navigator>(new QWidget);
    app::SnackbarQueue::install(navigator_.get(), fakes_->clockFake);
    navigator_->resize(size);
    navigator_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator_.get()));
    app::ReviewScreenSlots parts;
    parts.swipeReviewPage = [this](app::SwipeReviewRequest request) {
      request_ = request;
      page_ = new app::SwipeReviewScreen(*fakes_, std::move(request));
      return page_.data();
    };
    review_ = new app::ReviewScreen(*fakes_, std::move(summary), {}, app::ReviewScan{}, std::move(parts));
    app::detach(navigator_->push<bool>(review_));
    settleEvents();
    app::detach(review_->openSwipeReview(startPhotoId, kind));
    settleEvents();
    ASSERT_TRUE(page_) << "the review opened no swipe review";
  }
  void close() {
    navigator_.reset();
    settleEvents();
  }
  void resize(QSize size) {
    navigator_->resize(size);
    settleEvents();
  }

  app::SwipeReviewScreen* page() const { return page_; }
  app::ReviewState& state() const { return review_->state(); }
  FakeAppServices& fakes() const { return *fakes_; }
  app::Navigator& navigator() const { return *navigator_; }
  const app::SwipeReviewRequest& request() const { return request_; }

  // The reel photo shown now.
  std::int64_t shownId() const { return page_->reel().at(page_->index()).photo.id; }
  std::optional<app::PhotoAction> markOf(std::int64_t photoId) const { return state().decisions().value(photoId); }

  // A key press on the page's focused widget (the page itself unless one inside has the focus).
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    pressOn(page_, key, modifiers, autoRepeat);
  }
  static void pressOn(QWidget* page, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      bool autoRepeat = false) {
    ASSERT_NE(page, nullptr);
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused != nullptr && page->isAncestorOf(focused) ? focused : page;
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
    settleEvents();
  }

  template <typename T = QWidget>
  T* find(const QString& name) const {
    return shownChild<T>(*navigator_, name);
  }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    clickCentre(find(name));
    settleEvents();
  }

  // The snackbar on screen: its text, and whether it offers Undo.
  QString snackbarText() const {
    app::Snackbar* shown = app::SnackbarQueue::of(navigator_.get()).current();
    return shown ? shown->text() : QString();
  }
  bool snackbarOffersUndo() const {
    app::Snackbar* shown = app::SnackbarQueue::of(navigator_.get()).current();
    return shown && shown->action() != nullptr;
  }

  int countOf(app::usage::UsageCounter counter) const {
    const auto& counted = fakes_->usageFake.counted;
    return static_cast<int>(std::count(counted.begin(), counted.end(), counter));
  }

 private:
  std::unique_ptr<FakeAppServices> fakes_ = std::make_unique<FakeAppServices>();
  std::unique_ptr<app::Navigator> navigator_;
  app::ReviewScreen* review_ = nullptr;
  QPointer<app::SwipeReviewScreen> page_;
  app::SwipeReviewRequest request_;
};

}  // namespace tovrin::testing
