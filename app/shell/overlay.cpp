#include "shell/overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/fitted_height.h"
#include "shell/navigator.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

constexpr int kDialogMaxWidth = 560;
constexpr int kDialogMinWidth = 280;
constexpr int kSheetMaxWidth = 640;
constexpr int kWindowMargin = 24;
constexpr int kCardPadding = 24;
constexpr int kScrimAlpha = 82;  // 32 %
constexpr qreal kCornerRadius = 28;

// What assistive tools call the card: the content's own accessible name, else its first text
// (a dialog's or sheet's title comes first).
QString accessibleNameOf(const QWidget& content) {
  if (!content.accessibleName().isEmpty()) return content.accessibleName();
  for (const QLabel* label : content.findChildren<QLabel*>()) {
    if (!label->text().trimmed().isEmpty()) return label->text();
  }
  return {};
}

}  // namespace

QColor overlayScrimColor() {
  QColor scrim = Theme::instance().color(ColorRole::scrim);
  scrim.setAlpha(kScrimAlpha);
  return scrim;
}

DialogCard::DialogCard(bool centred, QWidget* parent) : QFrame(parent), centred_(centred) {
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void DialogCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = rect();
  QPainterPath shape;
  // A sheet's lower corners run on past the window's bottom edge.
  shape.addRoundedRect(centred_ ? area : area.adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
  painter.fillPath(shape, Theme::instance().color(ColorRole::surfaceContainerHigh));
}

QRect centredCardGeometry(const QWidget& card, const QRect& area, int maxWidth) {
  const int cap = maxWidth > 0 ? std::min(maxWidth, kDialogMaxWidth) : kDialogMaxWidth;
  const int width = std::clamp(area.width() - 2 * kWindowMargin, std::min({kDialogMinWidth, cap, area.width()}), cap);
  const int height = std::min(fittedHeight(card, width), area.height() - 2 * kWindowMargin);
  return {area.center().x() - width / 2, area.center().y() - height / 2, width, height};
}

Overlay::Overlay(QWidget* content, Placement placement, OverlayOptions options)
    : content_(content),
      card_(new DialogCard(placement == Placement::centred, this)),
      placement_(placement),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("overlayScrim"));
  // No click focus: a click on the scrim leaves the focus on the card. takeFocus() still
  // focuses the scrim itself when the card has no control, so that Escape reaches it.
  setFocusPolicy(Qt::NoFocus);
  card_->setObjectName(options_.objectName.isEmpty() ? QStringLiteral("overlayCard") : options_.objectName);
  card_->setAccessibleName(accessibleNameOf(*content));
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
  auto* layout = new QVBoxLayout(card_);
  layout->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  layout->addWidget(content);
  content->installEventFilter(this);  // its size changes move the card
  contentGone_ = connect(content, &QObject::destroyed, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->close(this);
  });
}

Overlay::~Overlay() { disconnect(contentGone_); }

void Overlay::takeFocus() {
  const QList<QWidget*> stops = tabStops();
  if (stops.isEmpty()) {
    setFocus(Qt::OtherFocusReason);
  } else {
    stops.constFirst()->setFocus(Qt::TabFocusReason);
  }
}

void Overlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), overlayScrimColor());
}

void Overlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCard();
}

void Overlay::mousePressEvent(QMouseEvent* event) {
  event->accept();  // never through to the page below
  if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

void Overlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Overlay::focusNextPrevChild(bool next) {
  const QList<QWidget*> stops = tabStops();
  if (stops.isEmpty()) return true;
  const qsizetype at = stops.indexOf(QApplication::focusWidget());
  const qsizetype count = stops.size();
  const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
  stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::LayoutRequest) placeCard();
  return QWidget::eventFilter(watched, event);
}

void Overlay::dismiss() {
  if (!options_.dismissible) return;
  if (Navigator* navigator = Navigator::of(this)) navigator->close(this);
}

void Overlay::placeCard() {
  const QRect area = rect();
  if (placement_ == Placement::centred) {
    int maxWidth = options_.maxWidth;
    // A card no wider than its content may be: the content's wrapped text is measured at
    // the card's width, so a narrower content would wrap to more lines than it is given.
    if (content_ && content_->maximumWidth() < QWIDGETSIZE_MAX) {
      const int contentCap = content_->maximumWidth() + 2 * kCardPadding;
      maxWidth = maxWidth > 0 ? std::min(maxWidth, contentCap) : contentCap;
    }
    card_->setGeometry(centredCardGeometry(*card_, area, maxWidth));
  } else {
    const int width = std::min(area.width(), kSheetMaxWidth);
    const int height = std::min(fittedHeight(*card_, width), area.height() * 9 / 10);
    card_->setGeometry(area.center().x() - width / 2, area.bottom() + 1 - height, width, height);
  }
}

QList<QWidget*> Overlay::tabStops() const {
  QList<QWidget*> stops;
  for (QWidget* at = nextInFocusChain(); at != nullptr && at != this; at = at->nextInFocusChain()) {
    if (!isAncestorOf(at) || !at->isEnabled() || !at->isVisibleTo(this)) continue;
    if ((at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) stops.append(at);
  }
  return stops;
}

}  // namespace tovrin::app
