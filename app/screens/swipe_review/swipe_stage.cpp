#include "screens/swipe_review/swipe_stage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "packages/ui_kit/pill_badge.h"
#include "services/coach_mark_id.h"
#include "shell/app_services.h"
#include "theme/theme.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/review_grid/raw_aware_photo_image.h"

namespace tovrin::app {

namespace {
constexpr qreal kCardRadius = 20;
constexpr int kBadgeInset = 8;
}  // namespace

SwipeCardStandIn::SwipeCardStandIn(AppServices& services, bridge::PhotoDto photo,
                                   std::optional<PhotoAction> decision, SwipeCardCallbacks callbacks, QWidget* parent)
    : QWidget(parent), decision_(decision), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("swipe.card"));
  auto* image = new RawAwarePhotoImage(std::move(photo), services.library(), services.photoSources());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(image);
}

void SwipeCardStandIn::act(PhotoAction action) {
  if (decision_ == action) {
    if (callbacks_.clear) callbacks_.clear(action);
  } else if (action == PhotoAction::delete_ && decision_ == PhotoAction::keep) {
    if (callbacks_.keepBlocked) callbacks_.keepBlocked();
  } else if (callbacks_.decide) {
    callbacks_.decide(action);
  }
}

void SwipeCardStandIn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
  painter.fillPath(shape, Theme::instance().color(ColorRole::surfaceContainerHighest));
}

SwipeStage::SwipeStage(QWidget* parent) : QWidget(parent), progress_(new PillBadge(QString(), this)) {
  setObjectName(QStringLiteral("swipe.stage"));
  progress_->setObjectName(QStringLiteral("swipe.progress"));
  CoachMarkAnchor::attach(this, CoachMarkId::swipeToDecide, [this]() -> std::optional<QRect> {
    if (!card_ || !card_->isVisible()) return std::nullopt;
    return card_->geometry();
  });
}

void SwipeStage::setCard(SwipeCardStandIn* card) {
  if (card_) card_->deleteLater();
  card_ = card;
  card_->setParent(this);
  place();
  card_->show();
  progress_->raise();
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
  if (card_) card_->setGeometry(rect().adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin));
  const QSize badge = progress_->sizeHint();
  progress_->setGeometry(width() - kBadgeInset - badge.width(), kBadgeInset, badge.width(), badge.height());
  progress_->raise();
}

}  // namespace tovrin::app
