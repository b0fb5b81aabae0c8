// A way to open a link in another application: completes with whether one took it. Screens
// hand the desktop service's `openLink` to the parts that open links, tests an opener of their
// own.
#pragma once

#include <qcoro/qcorotask.h>
#include <QUrl>
#include <functional>

namespace tovrin::app {

using UrlOpener = std::function<QCoro::Task<bool>(QUrl)>;

}  // namespace tovrin::app
