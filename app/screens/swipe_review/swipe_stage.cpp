/*
 * Shows one card at a time across the whole stage, with the position badge floating over its top
 * right corner. A new card, a new badge text and a resize all end in place(), which lays both out
 * again.
 */
#include "screens/swipe_review/swipe_stage.h"

#include "services/onboarding/coach_mark_id.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/swipe_card/progress_badge.h"
#include "widgets/swipe_card/swipe_card.h"

namespace tovrin::app {

namespace {
constexpr int kBadgeInset = 8;
}  // namespace

SwipeStage::SwipeStage(QWidget* parent) : QWidget(parent), progress_(new ProgressBadge(QString(), this)) {
  setObjectName(QStringLiteral("swipe.stage"));
  progress_->setObjectName(QStringLiteral("swipe.progress"));
  CoachMarkAnchor::attach(this, CoachMarkId::swipeToDecide, [this]() -> std::optional<QRect> {
    if (!card_ || !card_->isVisible()) return std::nullopt;
    return card_->cardRect().translated(card_->pos());
  });
}

void SwipeStage::setCard(SwipeCard* card) {
  if (card_) {
    // The new card draws into the old one's pixels; the old one is not painted again.
    card->takeOverPaintBuffer(*card_);
    card_->hide();
    // The deletion waits for the event loop, so a swap started from one of the old card's own
    // signals doesn't destroy it mid-call.
    card_->deleteLater();
  }
  card_ = card;
  card_->setParent(this);
  card_->setCardMargins(QMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin));
  place();
  card_->show();
}

void SwipeStage::setProgress(const QString& text) {
  progress_->setText(text);
  place();
}

QString SwipeStage::progressText() const { return progress_->text(); }

void SwipeStage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void SwipeStage::place() {
  if (card_) card_->setGeometry(rect());
  const QSize badge = progress_->sizeHint();
  progress_->setGeometry(width() - kBadgeInset - badge.width(), kBadgeInset, badge.width(), badge.height());
  // setParent() puts a new card on top of its siblings, so without this the badge would vanish
  // under it.
  progress_->raise();
}

}  // namespace tovrin::app
