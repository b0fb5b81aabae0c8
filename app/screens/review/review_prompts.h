// What the review's state shows the user: short messages at the bottom of the screen, the
// undo message of a bulk change, and the accept-all dialog. The review screen implements it
// with the shell's snackbars and dialogs; tests fake it. It is only called while the state
// is shown, so it may live as long as the screen. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tovrin::app {

// Where accept-all applies the suggestions.
enum class AcceptAllScope { currentTab, everywhere };

// What the accept-all dialog offers: the marks in the selected tab and everywhere.
struct AcceptAllOffer {
  std::optional<QString> tabName;  // the selected tab's name; none when no tab is selected
  std::int64_t tabKeeps = 0;
  std::int64_t tabDeletes = 0;
  std::int64_t allKeeps = 0;
  std::int64_t allDeletes = 0;
};

class ReviewPrompts {
 public:
  static constexpr int kUndoShownForMs = 5000;

  virtual ~ReviewPrompts() = default;

  // A short message; `objectName` names it for tests and assistive tools when given.
  virtual void showMessage(const QString& text, const QString& objectName = {}) = 0;
  // Clears every message shown, then shows `text` with the action "Undo" for
  // kUndoShownForMs; pressing it calls `undo` once.
  virtual void showUndoMessage(const QString& text, std::function<void()> undo) = 0;
  // Asks where to accept the suggestions; none when dismissed.
  virtual QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(AcceptAllOffer offer) = 0;
};

}  // namespace tovrin::app
