// The swipe review's top bar: the close button with its "Esc" hint at the left; in the middle,
// for a grouped photo the tab's name over "Group 3 · 4 photos" (or "Burst …"), else the tab's
// name alone, each on one line cut with an ellipsis; at the right a space as wide as the left
// side, which keeps the middle centred.
//
// UI thread only.
#pragma once

#include <QWidget>

namespace tovrin::app {

class ElidedText;
class IconButton;

class SwipeTopBar final : public QWidget {
  Q_OBJECT

 public:
  explicit SwipeTopBar(const QString& tabName, bool isBursts, QWidget* parent = nullptr);

  // The group line of a grouped photo (ordinal from 1 and the group's size); none for a flat
  // photo or the done view.
  void setGroup(std::optional<std::pair<int, int>> ordinalAndSize);
  void retranslate();

  QString titleText() const;
  QString subtitleText() const;

 signals:
  void closeRequested();

 private:
  QString tabName_;
  bool isBursts_;
  std::optional<std::pair<int, int>> group_;
  IconButton* close_;
  ElidedText* tabLine_;  // the tab's name above a group's title
  ElidedText* title_;
};

}  // namespace tovrin::app
