/*
 * Keeps the states in a function-local static, so the list is built by the first registration,
 * whichever source file's static initialisation happens to run first.
 */
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {

std::vector<ScreenshotState>& screenshotStates() {
  static std::vector<ScreenshotState> states;
  return states;
}

ScreenshotRegistration::ScreenshotRegistration(const QString& name, ScreenshotBuilder build) {
  screenshotStates().push_back({name, std::move(build), {}});
}

ScreenshotRegistration::ScreenshotRegistration(const QString& name, QList<QSize> sizes, ScreenshotBuilder build) {
  screenshotStates().push_back({name, std::move(build), std::move(sizes)});
}

}  // namespace tovrin::tools
