// Fixture of the kit's widget tests: the light theme on a desktop without preference,
// animations off unless a test turns them on, and a shown window to put widgets in.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "support/await_task.h"
#include "theme/app_theme_mode.h"
#include "theme/desktop_appearance.h"
#include "theme/motion_preference.h"
#include "theme/theme.h"

namespace tovrin::testing {

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
  }
  void TearDown() override {
    window.reset();
    reset();
  }
  static void reset() {
    app::Theme::instance();
    app::MotionPreference::instance().setOverride(false);
    app::appThemeMode().setValue(app::ThemeMode::light);
    app::DesktopAppearance::instance().setColorScheme(app::DesktopColorScheme::noPreference);
    processPostedEvents();
  }
  static QColor role(app::ColorRole role) { return app::Theme::instance().color(role); }

  std::unique_ptr<QWidget> window;
};

}  // namespace tovrin::testing
