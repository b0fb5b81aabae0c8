// The sort row above a group tab, aligned to the right: the menu button "review.sort" (a sort
// icon, the current mode's label, a drop-down arrow; tooltip "Sort groups") whose menu lists
// the modes date, potential space savings, group size and, only when similarity is allowed,
// most similar, each with a check mark when current (actions "review.sort.<mode>"); and the
// direction button "review.sortDirection" (key "reviewSortDirectionToggle"), an up arrow
// while ascending. It shows what it is given and reports choices by signals.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "services/settings/settings_enumerations.h"

class QMenu;

namespace tovrin::app {

class IconButton;

// The button that opens the mode menu; too narrow for the mode's whole label, it shows its
// icons alone.
class SortMenuButton final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kIconSize = 18;
  static constexpr int kGap = 6;

  explicit SortMenuButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SortModeHeader final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kEntryHeight = 48;
  static constexpr int kDirectionIconSize = 20;

  explicit SortModeHeader(bool allowSimilarity, QWidget* parent = nullptr);

  void setValues(ReviewSortMode mode, bool ascending);
  ReviewSortMode mode() const { return mode_; }
  bool ascending() const { return ascending_; }
  // The modes the menu offers, in order.
  const std::vector<ReviewSortMode>& modes() const { return modes_; }
  // The menu (built once; shown by the menu button).
  QMenu* menu() const { return menu_; }

  static QString labelFor(ReviewSortMode mode);

 signals:
  void modeChosen(ReviewSortMode mode);
  void directionToggled();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void openMenu();
  void fitMenuButton();

  std::vector<ReviewSortMode> modes_;
  ReviewSortMode mode_ = ReviewSortMode::potentialSpaceSavings;
  bool ascending_ = false;
  SortMenuButton* menuButton_;
  IconButton* direction_;
  QMenu* menu_;
};

}  // namespace tovrin::app
