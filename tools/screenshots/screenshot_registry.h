// The named widget states the screenshot renderer draws. A state builds its widgets into the
// host window it is given (already sized, in the theme and language of the shot); the
// renderer then grabs the window. Each area adds its states in a file of its own:
//
//   const ScreenshotRegistration kBadge("update_badge", [](ScreenshotShot& shot) {
//     new UpdateBadge(..., shot.window);
//   });
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace tovrin::tools {

// One picture: the window to fill and what it stands for.
struct ScreenshotShot {
  QWidget* window = nullptr;  // owned by the renderer; the state's widgets become its children
  QString theme;              // "light" or "dark"
  QString locale;             // the catalogue's locale, such as "en"
  QSize size;
};

using ScreenshotBuilder = std::function<void(ScreenshotShot& shot)>;

struct ScreenshotState {
  QString name;  // lower-case, words joined by "_"; part of the file name
  ScreenshotBuilder build;
  // The window sizes it is drawn at; empty: the renderer's own (the smallest window the
  // application allows, and a large one).
  QList<QSize> sizes;
};

// Every registered state, in the order of registration. Not thread-safe: filled before main.
std::vector<ScreenshotState>& screenshotStates();

// Adds a state to the registry when constructed (at static initialisation).
struct ScreenshotRegistration {
  ScreenshotRegistration(const QString& name, ScreenshotBuilder build);
  // A state drawn at `sizes` only (a layout for windows smaller than the application allows).
  ScreenshotRegistration(const QString& name, QList<QSize> sizes, ScreenshotBuilder build);
};

}  // namespace tovrin::tools
