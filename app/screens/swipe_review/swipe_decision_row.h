// The row under the card: Delete (outlined, red accent), for a grouped photo "Keep only
// this", and Keep (filled, green), each with its key hints. The buttons turn to icons when
// the row is narrower than their labels need; the gap between them is 28 from 600 px of
// window width, else 8. While the photo is marked keep, Delete is off and a click on it asks
// for the message that explains why.
//
// UI thread only.
#pragma once

#include <QWidget>

namespace tovrin::app {

class KeepOnlyThisButton;
class SwipeActionColumn;

class SwipeDecisionRow final : public QWidget {
  Q_OBJECT

 public:
  explicit SwipeDecisionRow(QWidget* parent = nullptr);

  // Reads the labels from the current catalogue.
  void retranslate();
  // The shown photo: marked keep or not, and whether it belongs to a group.
  void setEntry(bool isKept, bool hasGroup);
  // Keep only this is off while a keeper reveal runs.
  void setKeepOnlyThisEnabled(bool enabled);

  bool isCompact() const;
  // The width the row needs for labelled buttons in its window.
  int neededWidth() const;
  SwipeActionColumn* deleteColumn() const { return delete_; }
  SwipeActionColumn* keepColumn() const { return keep_; }
  KeepOnlyThisButton* keepOnlyThis() const { return keepOnlyThis_; }

 signals:
  void keepPressed();
  void deletePressed();
  void keepBlockedTapped();
  void keepOnlyThisPressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void updateLayout();

  SwipeActionColumn* delete_;
  SwipeActionColumn* keep_;
  KeepOnlyThisButton* keepOnlyThis_;
  QWidget* keepOnlyThisGap_;
  QWidget* firstGap_;
  QWidget* secondGap_;
  bool hasGroup_ = false;
};

}  // namespace tovrin::app
