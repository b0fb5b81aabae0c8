// Drives a page of the shell in a test: the page stands as the root of a navigator shown
// offscreen, and the driver finds its visible widgets by objectName (dialogs and sheets over it
// included) and clicks them with QTest events, letting posted events and deferred deletions
// run after each step.
//
//   PageDriver page(new SettingsScreen(services), {1024, 700});
//   page.click("settings.splitBurstsTab");
//   EXPECT_TRUE(page.find("settings.resetAllDialog"));
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "shell/navigator.h"
#include "support/await_task.h"

namespace tovrin::testing {

class PageDriver {
 public:
  PageDriver(QWidget* page, QSize size) : navigator_(std::make_unique<app::Navigator>(page)) {
    navigator_->resize(size);
    navigator_->show();
    settle();
  }
  ~PageDriver() {
    navigator_.reset();
    settle();
  }

  app::Navigator& navigator() const { return *navigator_; }

  // Lets posted events and deferred deletions run.
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) {
      processPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // The visible widgets named `name`, and the first of them (null when none).
  template <typename T = QWidget>
  QList<T*> all(const QString& name) const {
    QList<T*> shown;
    for (T* widget : navigator_->findChildren<T*>(name)) {
      if (widget->isVisible()) shown.append(widget);
    }
    return shown;
  }
  template <typename T = QWidget>
  T* find(const QString& name) const {
    const QList<T*> shown = all<T>(name);
    return shown.isEmpty() ? nullptr : shown.front();
  }
  // Waits (running the event loop, so that work on other threads can finish) until the
  // widget `name` is shown; null when it is not within five seconds.
  template <typename T = QWidget>
  T* waitFor(const QString& name) const {
    const bool shown = QTest::qWaitFor([&] { return find<T>(name) != nullptr; }, 5000);
    settle();
    if (!shown) return nullptr;
    return find<T>(name);
  }

  // The text of the visible label `name`, "<none>" without one.
  QString text(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }

  void click(QWidget* widget, QPoint at = {}) const {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    settle();
  }
  void click(const QString& name) const {
    SCOPED_TRACE(name.toStdString());
    click(find(name));
  }
  // Chooses item `index` of the drop-down `name` in its open list, as a user does.
  void choose(const QString& name, int index) const {
    auto* box = find<QComboBox>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->showPopup();
    settle();
    QAbstractItemView* list = box->view();
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    settle();
  }

 private:
  std::unique_ptr<app::Navigator> navigator_;
};

}  // namespace tovrin::testing
