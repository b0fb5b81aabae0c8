/*
 * Shows or hides an icon button by the status of an update checker, and draws its icon in code.
 * The constructor builds the button, connects to the checker's change signal and calls follow once
 * itself, since the signal tells only of later changes.
 */
#include "widgets/update_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tovrin::app {
namespace {

constexpr int kIconSize = 24;

}  // namespace

UpdateBadge::UpdateBadge(UpdateChecker& checker, std::function<void()> action, const QString& tooltip, QWidget* parent)
    : QWidget(parent), checker_(&checker) {
  setObjectName(QStringLiteral("updateBadge"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("updateBadgeButton"));
  button_->setAutoRaise(true);
  button_->setToolTip(tooltip);
  button_->setAccessibleName(tooltip);
  button_->setIconSize(QSize(kIconSize, kIconSize));
  button_->setIcon(badgeIcon(palette().color(QPalette::ButtonText)));
  layout->addWidget(button_);
  connect(button_, &QToolButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
  connect(&checker, &UpdateChecker::changed, this, &UpdateBadge::follow);
  follow();
}

// The QPointer turns null when the checker is destroyed, so a call after that hides the badge
// instead of reading a dead object.
void UpdateBadge::follow() { setVisible(checker_ && checker_->status() == UpdateCheckStatus::updateAvailable); }

QIcon UpdateBadge::badgeIcon(const QColor& colour) {
  const qreal scale = 2;  // drawn at twice the size for sharp edges on dense screens
  // 48 x 48 device pixels at ratio 2, so the drawing below uses logical coordinates from 0 to 24.
  QPixmap pixmap(QSize(kIconSize, kIconSize) * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  // A downward arrow into a tray.
  painter.drawLine(QPointF(12, 4), QPointF(12, 15));
  painter.drawPolyline(QPolygonF({QPointF(7, 10.5), QPointF(12, 15.5), QPointF(17, 10.5)}));
  painter.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
  // The dot that tells of the update.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
  // With a dot of 8 this is the square from (16, 0) to (24, 8), flush with the corner.
  painter.drawEllipse(QRectF(kIconSize - kDotSize, 0, kDotSize, kDotSize));
  // Painting has to end before the pixmap is copied into the icon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace tovrin::app
