// The easing curves of the kit's animations beyond Qt's presets: the standard "ease" of a
// moving indicator, and the fast-out-slow-in of a surface changing its colour or elevation.
// Thread-safe (values only).
#pragma once

#include <QEasingCurve>

namespace tovrin::app {

// The cubic (0.25, 0.1) (0.25, 1.0).
QEasingCurve easeCurve();
// The cubic (0.4, 0.0) (0.2, 1.0).
QEasingCurve fastOutSlowInCurve();

}  // namespace tovrin::app
