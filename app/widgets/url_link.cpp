#include "widgets/url_link.h"

#include <QPointer>
#include <QUrl>

#include "shell/mounted_guard.h"
#include "shell/services/desktop.h"
#include "shell/snackbar_queue.h"

namespace tovrin::app {

UrlLink::UrlLink(QString url, const QString& label, FailureMessage failureMessage, Desktop& desktop, QWidget* parent)
    : ActionLink(label, {}, parent), url_(std::move(url)), failureMessage_(std::move(failureMessage)), desktop_(desktop) {
  setToolTip(url_);
  connect(this, &ActionLink::activated, this, &UrlLink::open);
}

// A failure thrown by the opener is left to the caller's handler of uncaught errors.
void UrlLink::open() {
  const MountedGuard mounted(this);
  const bool opened = desktop_.openUrl(QUrl(url_));
  if (opened || !mounted || !isVisible()) return;
  SnackbarQueue::of(this).show({.text = failureMessage_(url_), .objectName = QStringLiteral("link.failed")});
}

}  // namespace tovrin::app
