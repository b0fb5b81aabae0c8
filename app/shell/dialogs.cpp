/*
 * Ties overlays to the navigator: openOverlay wraps the content and opens it as an entry, and
 * answerEntry closes the entry found from a widget inside it.
 */
#include "shell/dialogs.h"

#include "shell/navigator.h"

namespace tovrin::app {

std::shared_ptr<PendingResult> openOverlay(QWidget* opener, QWidget* content, Overlay::Placement placement,
                                           const OverlayOptions& options) {
  Navigator* navigator = Navigator::of(opener);
  if (navigator == nullptr) throw NoNavigatorError();
  auto* overlay = new Overlay(content, placement, options);
  const auto kind =
      placement == Overlay::Placement::centred ? Navigator::EntryKind::dialog : Navigator::EntryKind::sheet;
  std::shared_ptr<PendingResult> result = navigator->open(overlay, kind);
  // Comes after open, which notes the earlier focus in the entry for its later return.
  overlay->takeFocus();
  return result;
}

void answerEntry(const QWidget* inside, std::any answer) {
  if (Navigator* navigator = Navigator::of(inside)) navigator->close(inside, std::move(answer));
}

}  // namespace tovrin::app
