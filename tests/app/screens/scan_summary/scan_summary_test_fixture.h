// The scan summary as the home screen shows it: pushed over a root page of a navigator over
// fake services, with the window's snackbars on the fake clock; the follow-up the page pops
// is recorded. Helpers find the visible widgets by objectName and click them.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <optional>

#include "screens/scan_summary/scan_summary_screen.h"
#include "screens/scan_summary_follow_up.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/ui_wait.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"
#include "utils/app_locale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::testing {

class ScanSummaryTest : public LogHomeTest {
 public:
  ScanSummaryTest() {
    app::appLocale().setValue(l10n::parseLocale("en"));
    app::MotionPreference::instance().setOverride(false);
  }
  ~ScanSummaryTest() override {
    navigator_.reset();
    settle();
    app::MotionPreference::instance().setOverride(std::nullopt);
    app::appLocale().setValue(std::nullopt);
  }

  static app::ScanSummaryRequest folderRequest(bridge::ScanSummaryDto summary) {
    app::ScanSummaryRequest request;
    request.roots = {QStringLiteral("/photos/a"), QStringLiteral("/photos/b")};
    request.lowerPriorityRoots = {QStringLiteral("/photos/b")};
    request.summary = std::move(summary);
    request.scanSource = app::ScanSource::folders;
    return request;
  }

  // Pushes a summary of `request` over the root page.
  void open(app::ScanSummaryRequest request, app::ScanSummarySlots parts = {}, QSize size = {1024, 700}) {
    navigator_.reset();  // a summary opened before answers none now, not into this one's record
    settle();
    answered_ = false;
    followUp_.reset();
    navigator_ = std::make_unique<app::Navigator>(new QWidget);
    navigator_->resize(size);
    app::SnackbarQueue::install(navigator_.get(), fakes_->clockFake);
    navigator_->registerRoute(QStringLiteral("/settings"), [] {
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("settings.page"));
      return page;
    });
    navigator_->show();
    screen_ = new app::ScanSummaryScreen(*fakes_, std::move(request), std::move(parts));
    awaiting_.emplace(awaitAnswer(screen_));
    settle();
  }

  void settle() { testing::settleEvents(); }

  // The visible widgets named `name`.
  template <typename T = QWidget>
  QList<T*> all(const QString& name) const {
    return testing::shownChildren<T>(*navigator_, name);
  }
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return testing::shownChild<T>(*navigator_, name);
  }
  void click(QWidget* widget) {
    testing::clickCentre(widget);
    settle();
  }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    click(find(name));
  }
  bool isEnabled(const QString& name) const {
    QWidget* widget = find(name);
    return widget != nullptr && widget->isEnabled();
  }
  // The text of the snackbar on screen; empty when none.
  QString snackbarText() const {
    app::Snackbar* shown = app::SnackbarQueue::of(navigator_.get()).current();
    return shown ? shown->text() : QString();
  }
  // The summary on top of the navigator, null when another page is.
  app::ScanSummaryScreen* topSummary() const { return qobject_cast<app::ScanSummaryScreen*>(navigator_->topPage()); }
  std::shared_ptr<HandDrivenScan> scan() const { return fakes_->libraryFake.lastScan(); }

  static std::shared_ptr<const AppLocalizations> texts() { return app::currentLocalizations().catalogue(); }
  static QString tr(std::string_view text) { return app::catalogueText(text); }

  std::unique_ptr<FakeAppServices> fakes_ = std::make_unique<FakeAppServices>();
  std::unique_ptr<app::Navigator> navigator_;
  app::ScanSummaryScreen* screen_ = nullptr;
  bool answered_ = false;
  std::optional<app::ScanSummaryFollowUp> followUp_;

 private:
  QCoro::Task<> awaitAnswer(QWidget* page) {
    auto pushing = navigator_->push<app::ScanSummaryFollowUp>(page);
    followUp_ = co_await pushing;
    answered_ = true;
  }

  std::optional<QCoro::Task<>> awaiting_;
};

}  // namespace tovrin::testing
