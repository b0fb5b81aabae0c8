// tovrin_screenshots: renders every registered widget state offscreen into PNG files named
// <state>-<theme>-<locale>-<size>.png in the folder given as the first argument, for a
// reviewer to look at. Further arguments keep only the states of those names; an argument
// --locales=<locale>,... renders those catalogue locales instead of English and German.
//
//   build/tools/screenshots/tovrin_screenshots build/screenshots [--locales=de,ja] [update_dialog_notes ...]
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "support/ui_harness.h"
#include "theme/app_look.h"
#include "tools/screenshots/screenshot_registry.h"
#include "tools/screenshots/screenshot_stage.h"
#include "utils/uncaught_async_error.h"

namespace {

using tovrin::tools::ScreenshotShot;
using tovrin::tools::ScreenshotState;

const QStringList kDefaultLocales{QStringLiteral("en"), QStringLiteral("de")};
const QString kLocalesOption = QStringLiteral("--locales=");

// Set when work a state started failed where nobody awaited it; the run then fails.
bool uncaughtErrors = false;

// The renderer never reads or writes the user's own settings.
void pointHomeAt(const QString& root) {
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const QString path = root + QLatin1Char('/') + QString::fromLatin1(variable);
    QDir().mkpath(path);
    qputenv(variable, path.toLocal8Bit());
  }
}

QString fileName(const ScreenshotState& state, const ScreenshotShot& shot) {
  return QStringLiteral("%1-%2-%3-%4x%5.png")
      .arg(state.name, shot.theme, shot.locale)
      .arg(shot.size.width())
      .arg(shot.size.height());
}

bool render(const ScreenshotState& state, ScreenshotShot shot, const QDir& folder) {
  QWidget window;
  try {
    tovrin::tools::stageScreenshot(state, shot, window);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "state %s failed: %s\n", qPrintable(state.name), error.what());
    return false;
  }
  const QString path = folder.filePath(fileName(state, shot));
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The same pixels on every machine: the project's fonts only, scale 1, one time zone and
  // language, and every animation at its end.
  tovrin::testing::prepareUiEnvironment();
  QTemporaryDir home;
  if (!home.isValid()) return EXIT_FAILURE;
  pointHomeAt(home.path());
  QApplication application(argc, argv);
  tovrin::app::installAppLook();
  tovrin::testing::settleUiApplication();
  tovrin::app::setUncaughtAsyncErrorHandler([](std::exception_ptr error) {
    uncaughtErrors = true;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& uncaught) {
      std::fprintf(stderr, "uncaught error: %s\n", uncaught.what());
    } catch (...) {
      std::fprintf(stderr, "uncaught error\n");
    }
  });
  const QStringList arguments = application.arguments().mid(1);
  if (arguments.isEmpty()) {
    std::fprintf(stderr, "usage: tovrin_screenshots <output folder> [state ...]\n");
    return EXIT_FAILURE;
  }
  const QDir folder(arguments.first());
  if (!QDir().mkpath(folder.path())) return EXIT_FAILURE;
  QStringList wanted = arguments.mid(1);
  QStringList locales = kDefaultLocales;
  for (const QString& argument : wanted) {
    if (argument.startsWith(kLocalesOption)) locales = argument.mid(kLocalesOption.size()).split(QLatin1Char(','));
  }
  wanted.removeIf([](const QString& argument) { return argument.startsWith(kLocalesOption); });
  bool allWritten = true;
  for (const ScreenshotState& state : tovrin::tools::screenshotStates()) {
    if (!wanted.isEmpty() && !wanted.contains(state.name)) continue;
    for (const QString& theme : tovrin::tools::screenshotThemes()) {
      for (const QString& locale : locales) {
        for (const QSize& size : tovrin::tools::screenshotSizes(state)) {
          allWritten &= render(state, {nullptr, theme, locale, size}, folder);
        }
      }
    }
  }
  return allWritten && !uncaughtErrors ? EXIT_SUCCESS : EXIT_FAILURE;
}
