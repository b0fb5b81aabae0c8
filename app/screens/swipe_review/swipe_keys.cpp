/*
 * Maps one key press to a command without side effects, by checks whose order matters: Escape
 * closes from the done view too, and undo is tested before the done check so that it also works
 * there.
 */
#include "screens/swipe_review/swipe_keys.h"

namespace tovrin::app {

SwipeKeyCommand swipeKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                const SwipeKeyContext& context) {
  if (autoRepeat) return SwipeKeyCommand::notHandled;
  if (key == Qt::Key_Escape) return SwipeKeyCommand::close;
  // A press with Control or Meta ends in this branch, so Control+D cannot mark a photo. Shift, or
  // nothing to undo, leaves Z unhandled.
  if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
    const bool undo = key == Qt::Key_Z && !(modifiers & Qt::ShiftModifier) && context.canUndo;
    return undo ? SwipeKeyCommand::undo : SwipeKeyCommand::notHandled;
  }
  if (context.isDone) return SwipeKeyCommand::notHandled;
  switch (key) {
    case Qt::Key_Up:
      return context.hasGroup ? SwipeKeyCommand::previousGroup : SwipeKeyCommand::notHandled;
    case Qt::Key_Down:
      return context.hasGroup ? SwipeKeyCommand::nextGroup : SwipeKeyCommand::notHandled;
    case Qt::Key_I:
      return SwipeKeyCommand::openDetails;
    case Qt::Key_Right:
    case Qt::Key_K:
      return SwipeKeyCommand::keep;
    case Qt::Key_Left:
    case Qt::Key_D:
      return SwipeKeyCommand::markDelete;
    default:
      return SwipeKeyCommand::notHandled;
  }
}

}  // namespace tovrin::app
