// The photo stage of the swipe review: the gesture card of the shown photo at rest inside a
// margin of 24 (the card moves into it while dragged), and the position badge ("3 of 12") 8
// from the top and right. The page puts a fresh card here for every photo, so that each
// starts at rest. The coach mark "swipe to decide" points at the card.
//
// UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tovrin::app {

class ProgressBadge;
class SwipeCard;

class SwipeStage final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCardMargin = 24;

  explicit SwipeStage(QWidget* parent = nullptr);

  // Puts `card` (owned from now on) in the place of the one shown, which goes.
  void setCard(SwipeCard* card);
  SwipeCard* card() const { return card_; }
  void setProgress(const QString& text);
  QString progressText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QPointer<SwipeCard> card_;
  ProgressBadge* progress_;
};

}  // namespace tovrin::app
