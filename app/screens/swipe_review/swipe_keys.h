// The swipe review's keyboard: what a key press asks for, decided apart from the page. Only
// presses count, never their auto-repeats (holding a key decides one photo, not a row of
// them); Control or Meta with Z undoes, with any other key nothing.
#pragma once

#include <Qt>

namespace tovrin::app {

enum class SwipeKeyCommand {
  notHandled,     // left to the widgets around
  close,          // Escape
  undo,           // Control/Meta+Z while there is something to undo
  previousGroup,  // Up on a grouped photo
  nextGroup,      // Down on a grouped photo
  openDetails,    // I
  keep,           // Right or K
  markDelete,     // Left or D
};

struct SwipeKeyContext {
  bool isDone = false;    // the done view shows
  bool hasGroup = false;  // the shown photo belongs to a group
  bool canUndo = false;   // a change of this page can be undone
};

SwipeKeyCommand swipeKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                const SwipeKeyContext& context);

}  // namespace tovrin::app
