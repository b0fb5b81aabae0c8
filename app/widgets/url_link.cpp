/*
 * Makes a link that hands its address to the desktop and tells of a failure in a snackbar; a click
 * reaches open, which starts the coroutine detached, so the click handler returns without waiting
 * for the answer.
 */
#include "widgets/url_link.h"

#include <QPointer>
#include <QUrl>

#include "services/system/desktop.h"
#include "shell/mounted_guard.h"
#include "shell/snackbar_queue.h"
#include "utils/detached_task.h"

namespace tovrin::app {

UrlLink::UrlLink(QString url, const QString& label, FailureMessage failureMessage, Desktop& desktop, QWidget* parent)
    : ActionLink(label, {}, parent),
      url_(std::move(url)),
      failureMessage_(std::move(failureMessage)),
      desktop_(desktop) {
  setToolTip(url_);
  connect(this, &ActionLink::activated, this, &UrlLink::open);
}

// A failure thrown by the opener goes to the handler of uncaught errors.
void UrlLink::open() { detach(openAndTellFailure()); }

QCoro::Task<> UrlLink::openAndTellFailure() {
  const MountedGuard mounted(this);
  const QString url = url_;
  auto opening = desktop_.openLink(QUrl(url));
  const bool opened = co_await opening;
  // `mounted` has to be tested before isVisible(), which would otherwise be called on a destroyed
  // link.
  if (opened || !mounted || !isVisible()) co_return;
  SnackbarQueue::of(this).show({.text = failureMessage_(url), .objectName = QStringLiteral("link.failed")});
}

}  // namespace tovrin::app
