// The check an awaiting screen makes after every co_await: is it still alive and on its
// navigator's stack? A popped page lingers until its deferred deletion, so being alive is not
// enough; a page under a dialog or another page is still mounted (see Navigator::isCurrent
// for "on top").
//
//   const MountedGuard mounted(this);
//   const auto summary = co_await services.library().countKeptPhotos();
//   if (!mounted) co_return;
//
// Copyable, cheap; holds no ownership. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tovrin::app {

class MountedGuard {
 public:
  // `widget`: the page, dialog or sheet, or any widget inside one.
  explicit MountedGuard(QWidget* widget) : widget_(widget) {}

  // True while `widget` exists and the entry it stands in is on a navigator's stack.
  bool isMounted() const;
  explicit operator bool() const { return isMounted(); }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace tovrin::app
