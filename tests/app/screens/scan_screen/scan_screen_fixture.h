// The home screen on fake services for tests that drive it by clicks: a navigator with the
// screen as its root page, the widgets found by objectName, the folder picks and the scan's
// hand-driven stream, the fake clock's frames, and a summary page that records what it got.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "screens/scan_screen/scan_screen.h"
#include "services/onboarding/welcome_animation.h"
#include "shell/navigator.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/ui_wait.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

inline bridge::ScanSummaryDto summaryOf(int64_t photos) {
  bridge::ScanSummaryDto summary;
  summary.totalPhotos = photos;
  return summary;
}

// The summary page of the tests: records what it was given; answers what the test says.
struct SummaryPages {
  std::vector<ScanSummaryRequest> requests;
  QPointer<QWidget> open;

  std::function<QWidget*(const ScanSummaryRequest&)> factory() {
    return [this](const ScanSummaryRequest& request) {
      requests.push_back(request);
      auto* page = new QWidget;
      page->setObjectName(QStringLiteral("summary.page"));
      open = page;
      return page;
    };
  }
};

class ScanScreenTest : public testing::LogHomeTest {
 public:
  ScanScreenTest() {
    testing::awaitTask(log_.init());
    MotionPreference::instance().setOverride(false);
  }
  ~ScanScreenTest() override {
    navigator_.reset();
    settle();
    MotionPreference::instance().setOverride(std::nullopt);
  }

  void open() {
    if (!slots_.summaryPage) slots_.summaryPage = summaries_.factory();  // unless the test gives its own
    screen_ = new ScanScreen(*fakes_, slots_, nullptr, log_, *welcome_);
    navigator_ = std::make_unique<Navigator>(screen_);
    navigator_->resize(1024, 700);
    navigator_->show();
    settle();
  }

  void settle() { testing::settleEvents(); }
  // Runs the event loop until `done` holds (work on worker threads included).
  void waitUntil(const std::function<bool()>& done) { testing::waitUntil(done); }
  // Lets progress repaint: one frame of the clock.
  void frame() {
    fakes_->clockFake.advance(std::chrono::milliseconds(16));
    settle();
  }

  // The visible widgets named `name`, in the navigator (pages and dialogs).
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
  QWidget* rowOf(const QString& name, const QString& path) const {
    for (QWidget* row : all(name)) {
      if (row->property("path").toString() == path) return row;
    }
    return nullptr;
  }
  void pick(const QString& folder) {
    fakes_->desktopFake.chosenFolder = folder;
    click(find(QStringLiteral("home.addFolder")) ? QStringLiteral("home.addFolder")
                                                 : QStringLiteral("home.addAnotherFolder"));
  }
  void openFolders() {
    if (!find(QStringLiteral("home.foldersCard"))) click(QStringLiteral("home.scanFoldersLink"));
  }
  void startScan(const QStringList& folders) {
    openFolders();
    for (const QString& folder : folders) pick(folder);
    click(QStringLiteral("home.scanFolders"));
  }
  std::shared_ptr<testing::HandDrivenScan> scan() const { return fakes_->libraryFake.lastScan(); }
  QString text(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  int added() const {
    const auto& counted = fakes_->usageFake.counted;
    return static_cast<int>(std::count(counted.begin(), counted.end(), usage::UsageCounter::scanFolderAdded));
  }
  static std::shared_ptr<const AppLocalizations> t() { return currentLocalizations().catalogue(); }
  static QString tr(std::string_view text) { return catalogueText(text); }
  QString generic() const { return catalogueText(currentLocalizations().catalogue()->commonErrorGeneric()); }

  DiagnosticsLog log_;
  std::unique_ptr<WelcomeAnimation> welcome_ = std::make_unique<WelcomeAnimation>();  // not loaded: no autoplay
  std::unique_ptr<testing::FakeAppServices> fakes_ = std::make_unique<testing::FakeAppServices>();
  ScanScreenSlots slots_;
  SummaryPages summaries_;
  ScanScreen* screen_ = nullptr;
  std::unique_ptr<Navigator> navigator_;
};

}  // namespace tovrin::app
