// Puts one registered state on stage: a hidden window of the shot's size, in the shot's theme
// and language, filled by the state's builder and given the event-loop turns that place what
// it shows. The renderer grabs the window; tests inspect its widgets.
//
// UI thread only.
#pragma once

#include <QList>
#include <QSize>
#include <QStringList>

#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {

// The themes and the window sizes a state is drawn at unless it names its own sizes (the
// smallest window the application allows, and a large one).
const QStringList& screenshotThemes();
QList<QSize> screenshotSizes(const ScreenshotState& state);

// Sets the shot's language and theme, builds `state` into `window` (resized to the shot's
// size), shows it off screen and lets it settle. Every state starts from empty preferences,
// whatever the states before it wrote. Lets the builder's exceptions through.
void stageScreenshot(const ScreenshotState& state, ScreenshotShot shot, QWidget& window);

}  // namespace tovrin::tools
