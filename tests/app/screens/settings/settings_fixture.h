// The settings screen on fake services, as the root page of a navigator: what the tests of
// its controls and of its actions share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "packages/ui_kit/segmented_control.h"
#include "screens/settings/settings_screen.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/page_driver.h"
#include "theme/app_theme_mode.h"
#include "theme/motion_preference.h"
#include "utils/app_locale.h"

namespace tovrin::app {

class SettingsScreenTest : public testing::LogHomeTest {
 public:
  // The texts the tests expect are English whatever the machine's languages.
  SettingsScreenTest() {
    appLocale().setValue(kEnglish);
    MotionPreference::instance().setOverride(false);  // cards open at once
    stored() = englishDefaults();
    slots_.openNotificationSettings = [this] {
      ++notificationSettingsOpened_;
      return notificationSettingsOpen_;
    };
    slots_.replayTour = [this]() -> QCoro::Task<> {
      ++toursReplayed_;
      co_return;
    };
  }
  ~SettingsScreenTest() override {
    page_.reset();
    appLocale().setValue(std::nullopt);
    appThemeMode().setValue(ThemeMode::system);
    MotionPreference::instance().setOverride(std::nullopt);
  }

  static inline const l10n::Locale kEnglish{"en", "", ""};
  // The defaults with English chosen, so that a stored change keeps the texts English.
  static AppSettings englishDefaults() {
    AppSettings settings;
    settings.language = QStringLiteral("en");
    return settings;
  }

  // Opens the screen over `stored` and lets it load.
  void open(QSize size = {1024, 700}) {
    auto* screen = new SettingsScreen(fakes_, slots_);
    screen_ = screen;
    page_ = std::make_unique<testing::PageDriver>(screen, size);
  }

  testing::PageDriver& page() { return *page_; }
  SettingsScreen& screen() { return *screen_; }
  AppSettings& stored() { return fakes_.settingsFake.stored; }
  int saves() const { return fakes_.settingsFake.saves; }

  // How often `counter` was counted.
  int counted(usage::UsageCounter counter) const {
    const auto& all = fakes_.usageFake.counted;
    return static_cast<int>(std::count(all.begin(), all.end(), counter));
  }
  // The "setting." counters counted, in order.
  std::vector<usage::UsageCounter> settingCounters() const {
    std::vector<usage::UsageCounter> settings;
    for (const usage::UsageCounter counter : fakes_.usageFake.counted) {
      if (counter != usage::UsageCounter::settingsOpened && counter != usage::UsageCounter::helpOpened) {
        settings.push_back(counter);
      }
    }
    return settings;
  }

  // Clicks segment `index` of the segmented control `name`.
  void chooseSegment(const QString& name, int index) {
    auto* control = page().find<SegmentedControl>(name);
    ASSERT_NE(control, nullptr) << name.toStdString();
    page().click(control, control->segmentRect(index).center());
  }
  // Opens a collapsible card or expandable row by its header.
  void expand(const QString& header) { page().click(header); }

  testing::FakeAppServices fakes_;
  SettingsScreenSlots slots_;
  QPointer<SettingsScreen> screen_;
  std::unique_ptr<testing::PageDriver> page_;
  int notificationSettingsOpened_ = 0;
  bool notificationSettingsOpen_ = true;  // what opening them answers
  int toursReplayed_ = 0;
};

}  // namespace tovrin::app
