// The places of the settings screen that other parts of the application fill. Each has a
// default that start-up keeps; tests replace the ones they watch.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <functional>

namespace tovrin::app {

struct SettingsScreenSlots {
  // The about page the About row pushes; none pushes nothing.
  std::function<QWidget*()> aboutPage;
  // Opens the desktop's notification settings (the denied row's "Open Settings"); answers
  // whether they opened (when not, the screen says where to find them).
  std::function<bool()> openNotificationSettings;
  // Forgets which tour tips were seen, so that they show again, and lets the tour look for a
  // tip to show now ("Replay").
  std::function<QCoro::Task<>()> replayTour;
};

// The places start-up fills: the desktop's notification settings and the coach-mark tour's
// replay (the about page is the root view's, which holds the services).
SettingsScreenSlots defaultSettingsScreenSlots();

}  // namespace tovrin::app
