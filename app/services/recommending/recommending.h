// Recommending the application and checking for a newer one: the share dialog, the store
// page to rate it, and the process's update checker. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "services/recommending/rate_store.h"
#include "services/updates/update_checker.h"

namespace tovrin::app {

class Recommending {
 public:
  virtual ~Recommending() = default;
  // Opens the share dialog below `control`; completes when it closes.
  virtual QCoro::Task<> shareApp(QWidget* control) = 0;
  // The store this build is rated in; none for the direct download.
  virtual std::optional<RateStore> rateStore() const = 0;
  // Opens the store's page; when no address opens, calls `showMessage` with the text to show.
  // Completes when a page opened or the text was given.
  virtual QCoro::Task<> rateApp(RateStore store, std::function<void(const QString&)> showMessage) = 0;
  // Whether this build checks for updates itself, and the process's checker.
  virtual bool checksForUpdates() const = 0;
  virtual UpdateChecker& updateChecker() = 0;
};

}  // namespace tovrin::app
