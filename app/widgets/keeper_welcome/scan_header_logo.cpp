/*
 * Paints the app icon at a scale driven by an animation, and leaves the box blank while the
 * controller keeps the logo hidden. The controller's change signal leads to onControllerChanged,
 * which compares landing counts to tell a landing from a mere show or hide. A landing starts the
 * animation, which feeds popScale_ for paintEvent to read.
 */
#include "widgets/keeper_welcome/scan_header_logo.h"

#include <QPainter>

#include "theme/brand_assets.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"

namespace tovrin::app {

// Taking the current landing count as seen keeps a logo built after earlier landings from popping
// at its first change.
ScanHeaderLogo::ScanHeaderLogo(ScanWelcomeController& controller, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent),
      controller_(controller),
      icon_(brandAssetResource(BrandAsset::appIcon)),
      landingsSeen_(controller.landingCount()) {
  setObjectName(QStringLiteral("scan.welcomeReplay"));
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  pop_.setDuration(kPopMs);
  pop_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&pop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    popScale_ = value.toDouble();
    update();
  });
  connect(&controller_, &ScanWelcomeController::changed, this, &ScanHeaderLogo::onControllerChanged);
  connect(this, &QAbstractButton::clicked, &controller_, &ScanWelcomeController::replay);
}

QSize ScanHeaderLogo::sizeHint() const { return {kLogoSide + 2 * kPopMargin, kLogoSide + 2 * kPopMargin}; }

QRect ScanHeaderLogo::logoRect() const { return {kPopMargin, kPopMargin, kLogoSide, kLogoSide}; }

// Every change of the landing count starts the pop again: from 1.25 after a landing.
void ScanHeaderLogo::onControllerChanged() {
  if (controller_.landingCount() != landingsSeen_) {
    landingsSeen_ = controller_.landingCount();
    pop_.stop();
    pop_.setStartValue(landingsSeen_ > 0 ? 1.25 : 1.0);
    pop_.setEndValue(1.0);
    popScale_ = pop_.startValue().toDouble();
    pop_.start();
  }
  update();
}

void ScanHeaderLogo::paintEvent(QPaintEvent*) {
  // Only the painting stops: the widget stays visible to Qt, because ScanWelcome::fly needs a
  // visible logo to aim at and otherwise lands at once.
  if (controller_.logoHidden()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF logo = logoRect();
  // Scales about the logo's centre, (15, 15), so the pop grows evenly into the margin.
  painter.translate(logo.center());
  painter.scale(popScale_, popScale_);
  painter.translate(-logo.center());
  icon_.render(&painter, logo);
}

}  // namespace tovrin::app
