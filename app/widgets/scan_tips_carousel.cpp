/*
 * Rotates the tips through two labels stacked in one grid cell: text_ holds the current tip and
 * outgoing_ the one it replaces. Each tick calls advance(), which moves index_ on, fills text_
 * through showCurrent() and, unless motion is reduced, starts an animation that drives both
 * labels' opacities. endFade() puts the labels back at rest, when the animation finishes or before
 * the next one starts. A change of localizations calls showCurrent() alone, so the tip stays and
 * only its text is fetched again.
 */
#include "widgets/scan_tips_carousel.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "theme/icon_font.h"
#include "theme/motion_preference.h"
#include "theme/theme.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

constexpr int kBadgeSize = 24;
constexpr int kBulbSize = 14;
constexpr qreal kCornerRadius = 12;
constexpr qreal kStripeWidth = 4;

// The effect is made on first use and then kept, owned by the widget. A new one starts at Qt's
// default opacity of 0.7, so the value is set in both cases.
void setOpacity(QWidget* widget, qreal opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

QLabel* tipLabel() {
  auto* label = new QLabel;
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setProperty("textRole", QStringLiteral("tip"));
  return label;
}

}  // namespace

TipLightbulbBadge::TipLightbulbBadge(int size, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scan.tipBadge"));
  setFixedSize(size, size);
  // The colours are read while painting, so a repaint is enough to follow a theme change.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void TipLightbulbBadge::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.color(theme.isDark() ? ColorRole::tertiaryContainer : ColorRole::tertiaryFixed));
  painter.drawEllipse(rect());
  const QColor bulb = theme.color(theme.isDark() ? ColorRole::onTertiaryContainer : ColorRole::onTertiaryFixedVariant);
  const QPixmap icon = iconPixmap(u"lightbulb", kBulbSize, bulb, devicePixelRatioF());
  // Centres the icon: a 24-pixel badge with a 14-pixel bulb leaves (24 - 14) / 2 = 5 pixels on
  // each side.
  const QPoint corner((width() - kBulbSize) / 2, (height() - kBulbSize) / 2);
  painter.drawPixmap(corner, icon);
}

ScanTipsCarousel::ScanTipsCarousel(UiClock& clock, std::vector<ScanTip> tips, QRandomGenerator generator,
                                   QWidget* parent)
    : QWidget(parent), tips_(shuffledAfterFirst(std::move(tips), generator)) {
  setObjectName(QStringLiteral("scan.tipsCarousel"));
  // Without tips the labels stay null. Returning before the ticker and the localization connection
  // are made keeps advance() and showCurrent() from ever using them.
  if (tips_.empty()) {
    setFixedHeight(0);
    return;
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(18, 12, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(new TipLightbulbBadge(kBadgeSize, this), 0, Qt::AlignTop);
  auto* stack = new QGridLayout;
  text_ = tipLabel();
  text_->setObjectName(QStringLiteral("scan.tipText"));
  outgoing_ = tipLabel();
  outgoing_->hide();
  // Both labels share one cell so that they overlap while one fades into the other.
  stack->addWidget(outgoing_, 0, 0);
  stack->addWidget(text_, 0, 0);
  layout->addLayout(stack, 1);
  showCurrent();
  if (tips_.size() > 1) ticker_ = clock.ticker(kTipPeriod, [this] { advance(); });
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &ScanTipsCarousel::showCurrent);
}

ScanTipsCarousel::~ScanTipsCarousel() = default;

bool ScanTipsCarousel::isFading() const { return fade_ && fade_->state() == QAbstractAnimation::Running; }

void ScanTipsCarousel::advance() {
  // Read before showCurrent() overwrites it; the fade needs the old text.
  const QString previous = text_->text();
  // Wraps to the first tip: with three tips, index 2 gives (2 + 1) % 3 = 0. The ticker exists only
  // with two or more tips, so the divisor is not zero.
  index_ = (index_ + 1) % tips_.size();
  showCurrent();
  // Ends a fade that is still running, so that two animations never drive the same labels. It also
  // leaves text_ fully opaque, which is the final state when the duration is 0.
  endFade();
  const int duration = MotionPreference::instance().duration(kFadeMs);
  if (duration == 0) return;
  outgoing_->setText(previous);
  outgoing_->show();
  auto* fade = new QVariantAnimation(this);
  fade->setDuration(duration);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  // The two opacities add up to 1: at 0.25 the new tip has 0.25 and the old one 0.75.
  connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    setOpacity(text_, value.toReal());
    setOpacity(outgoing_, 1.0 - value.toReal());
  });
  connect(fade, &QVariantAnimation::finished, this, &ScanTipsCarousel::endFade);
  fade_ = fade;
  // The animation deletes itself once stopped. fade_ is a QPointer and turns null then, so
  // isFading() and endFade() never reach a deleted object.
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScanTipsCarousel::endFade() {
  // After a natural finish the animation has already stopped and this does nothing; it matters
  // when a fade is cut short.
  if (fade_) fade_->stop();
  outgoing_->hide();
  setOpacity(text_, 1.0);
}

void ScanTipsCarousel::paintEvent(QPaintEvent*) {
  if (tips_.empty()) return;
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The 2-pixel inset leaves room for the glow, whose wider ring reaches the widget's edge.
  const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (theme.isDark()) {
    // A soft glow around the card in the dark variant.
    QColor glow = theme.color(ColorRole::primary);
    // The wider ring comes first, at alpha 0.08 × 1 = 0.08, then the narrower at 0.08 × 2 = 0.16,
    // so the glow grows stronger towards the card.
    for (int spread = 2; spread >= 1; --spread) {
      glow.setAlphaF(0.08 * (3 - spread));
      painter.setBrush(glow);
      painter.drawRoundedRect(card.adjusted(-spread, -spread, spread, spread), kCornerRadius + spread,
                              kCornerRadius + spread);
    }
  }
  painter.setBrush(theme.color(theme.isDark() ? ColorRole::surfaceContainerHigh : ColorRole::surfaceContainerLow));
  painter.drawRoundedRect(card, kCornerRadius, kCornerRadius);
  QPainterPath clip;
  clip.addRoundedRect(card, kCornerRadius, kCornerRadius);
  // The stripe is a plain rectangle; the clip gives its left corners the card's rounding.
  painter.setClipPath(clip);
  painter.setBrush(theme.color(ColorRole::primary));
  painter.drawRect(QRectF(card.left(), card.top(), kStripeWidth, card.height()));
}

void ScanTipsCarousel::showCurrent() {
  const auto texts = currentLocalizations().catalogue();
  text_->setText(scanTipText(*texts, currentTip()));
}

}  // namespace tovrin::app
