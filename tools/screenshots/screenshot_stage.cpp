#include "tools/screenshots/screenshot_stage.h"

#include <QApplication>
#include <QTemporaryDir>

#include "l10n/locale.h"
#include "services/settings/preferences.h"
#include "support/await_task.h"
#include "theme/app_theme_mode.h"
#include "utils/app_locale.h"

namespace tovrin::tools {

namespace {

// Points the preferences at an empty folder of their own, once every batch a former state
// queued has run: such a batch reads the folder when it runs, and would write into the new one.
void startFromEmptyPreferences() {
  static QTemporaryDir folders;
  static int stage = 0;
  testing::awaitTask(app::Preferences::batch([](app::PreferencesStore&) {}));
  qputenv("XDG_CONFIG_HOME", (folders.path() + QStringLiteral("/%1").arg(++stage)).toLocal8Bit());
}

}  // namespace

const QStringList& screenshotThemes() {
  static const QStringList themes{QStringLiteral("light"), QStringLiteral("dark")};
  return themes;
}

QList<QSize> screenshotSizes(const ScreenshotState& state) {
  if (!state.sizes.isEmpty()) return state.sizes;
  return {QSize(1024, 700), QSize(1600, 1000)};
}

void stageScreenshot(const ScreenshotState& state, ScreenshotShot shot, QWidget& window) {
  startFromEmptyPreferences();
  app::appLocale().setValue(l10n::parseLocale(shot.locale.toStdString()));
  app::appThemeMode().setValue(shot.theme == QLatin1String("dark") ? app::ThemeMode::dark : app::ThemeMode::light);
  window.setAttribute(Qt::WA_DontShowOnScreen);
  window.resize(shot.size);
  shot.window = &window;
  state.build(shot);
  window.show();
  // A few turns: work finished in one turn (a text set by a completed load) posts the layout
  // request that places it in the next.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

}  // namespace tovrin::tools
