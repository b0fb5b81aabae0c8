// What the swipe review shows once every photo of the tab has a decision: a check, "All
// caught up in …", how many photos are kept and pending delete, "Continue to …" when a later
// tab still holds undecided photos, "Back to review", and Undo while the last change can be
// undone. At most 340 wide, centred, scrolling in a short window.
//
// UI thread only.
#pragma once

#include <QScrollArea>
#include <optional>

namespace tovrin::app {

class Chip;
class KitButton;
class TextLabel;

class SwipeDoneView final : public QScrollArea {
  Q_OBJECT

 public:
  SwipeDoneView(const QString& tabName, std::optional<QString> nextTabName, QWidget* parent = nullptr);

  // The counts over the reel, and whether Undo is offered.
  void setCounts(int kept, int pendingDelete);
  void setUndoAvailable(bool available);
  void retranslate();

 signals:
  void continueRequested();
  void backRequested();
  void undoRequested();

 private:
  QString tabName_;
  std::optional<QString> nextTabName_;
  int kept_ = 0;
  int pendingDelete_ = 0;
  TextLabel* title_;
  TextLabel* subtitle_;
  Chip* keptChip_;
  Chip* pendingChip_;
  KitButton* continue_;
  KitButton* back_;
  KitButton* undo_;
};

}  // namespace tovrin::app
