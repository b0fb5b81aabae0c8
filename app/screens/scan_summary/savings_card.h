// The summary's savings card: the header with its explanation on a click
// ("summary.savingsInfo"), the savings donut with one chip per category that saves something
// (dot, label and share of the savings total), a compact button that opens the breakdown rows
// below ("summary.breakdownToggle"), all on the primary container.
//
// At least 420 wide the donut is 176 with the chips wrapping to its right; narrower it is 132,
// centred, with the chips centred below it. The figures come in once (setFigures); resizing
// and opening the breakdown recompute nothing of them.
#pragma once

#include <QList>
#include <QWidget>

#include "screens/scan_summary/summary_figures.h"

class QBoxLayout;

namespace tovrin::app {

class AnimatedValue;
class Card;
class Chip;
class SavingsDonut;
class SizeTransition;
class WrapLayout;

class SavingsCard final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWideWidth = 420;
  static constexpr int kWideDonut = 176;
  static constexpr int kNarrowDonut = 132;

  // `breakdown`: the rows shown when expanded (owned from now on).
  SavingsCard(const SummaryFigures& figures, QWidget* breakdown, QWidget* parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  // The breakdown button's chevron: 0 pointing down, 0.5 (half a turn) while expanded.
  AnimatedValue& chevronTurn() const;
  bool isWide() const { return wide_; }
  SavingsDonut* donut() const { return donut_; }
  const QList<Chip*>& chips() const { return chips_; }

 signals:
  void expandedChanged(bool expanded);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyWidth(int width);

  bool expanded_ = false;
  bool wide_ = false;
  SavingsDonut* donut_ = nullptr;
  QWidget* chipHolder_ = nullptr;
  WrapLayout* chipWrap_ = nullptr;
  QBoxLayout* figureRow_ = nullptr;
  QList<Chip*> chips_;
  QWidget* toggle_ = nullptr;
  SizeTransition* breakdown_ = nullptr;
};

}  // namespace tovrin::app
