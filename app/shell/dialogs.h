// Dialogs and bottom sheets as screens open them: the content is any widget; it answers with
// answerEntry(from inside, value), and the opener awaits that answer typed:
//
//   auto* content = new ClearPendingContent(count);   // its buttons call answerEntry(this, true)
//   const std::optional<bool> confirmed = co_await showDialog<bool>(this, content);
//   if (!mounted) co_return;
//   if (confirmed.value_or(false)) ...
//
// Escape or a click on the scrim answers none (unless options.dismissible is false); so does
// destroying the content or leaving the page below. The opener closes it early with
// answerEntry(content) (none) or answerEntry(content, value). See overlay.h for focus and
// clicks while it stands. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <any>
#include <memory>
#include <optional>
#include <stdexcept>

#include "shell/overlay.h"
#include "shell/pending_result.h"

namespace tovrin::app {

// Thrown when a dialog is opened from a widget that stands in no navigator.
class NoNavigatorError : public std::logic_error {
 public:
  NoNavigatorError() : std::logic_error("a dialog was opened outside any navigator") {}
};

// Opens `content` (owned from now on) on an overlay over the entry `opener` stands in, as an
// entry of its navigator, with the focus on the content's first control; answers its pending
// result. Throws NoNavigatorError, before taking `content`, when `opener` is in no navigator.
std::shared_ptr<PendingResult> openOverlay(QWidget* opener, QWidget* content, Overlay::Placement placement,
                                           const OverlayOptions& options);

// Opens `content` as openOverlay does and completes with its answer.
template <typename T>
QCoro::Task<std::optional<T>> showOverlay(QWidget* opener, QWidget* content, Overlay::Placement placement,
                                          OverlayOptions options) {
  std::shared_ptr<PendingResult> result = openOverlay(opener, content, placement, options);
  AnswerAwaiter awaiting(std::move(result));
  EntryAnswer answer = co_await awaiting;
  co_return answerAs<T>(std::move(answer));
}

// A dialog centred over the window; completes with its answer.
template <typename T>
QCoro::Task<std::optional<T>> showDialog(QWidget* opener, QWidget* content, OverlayOptions options = {}) {
  return showOverlay<T>(opener, content, Overlay::Placement::centred, std::move(options));
}

// A sheet at the bottom of the window; completes with its answer.
template <typename T>
QCoro::Task<std::optional<T>> showSheet(QWidget* opener, QWidget* content, OverlayOptions options = {}) {
  return showOverlay<T>(opener, content, Overlay::Placement::bottom, std::move(options));
}

// Answers the dialog, sheet or page that `inside` stands in with `answer` (none when empty)
// and closes it. Nothing when `inside` is on no entry or on the root page.
void answerEntry(const QWidget* inside, std::any answer = {});

}  // namespace tovrin::app
