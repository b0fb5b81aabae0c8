/*
 * Paints a round dot near the top-right corner of its parent widget. The badge filters the
 * parent's events and places itself again on each resize. Its colour is resolved while painting,
 * with the theme's error colour as the default.
 */
#include "packages/ui_kit/dot_badge.h"

#include <QEvent>
#include <QPainter>

#include "theme/theme.h"

namespace tovrin::app {

DotBadge::DotBadge(QWidget* target, int size) : QWidget(target) {
  setObjectName(QStringLiteral("dotBadge"));
  // Set before place runs, which reads the dot's width and height.
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  target->installEventFilter(this);
  place();
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void DotBadge::setColor(std::optional<QColor> colour) {
  colour_ = std::move(colour);
  update();
}

QColor DotBadge::color() const { return colour_.value_or(Theme::instance().color(ColorRole::error)); }

void DotBadge::place() {
  // The dot's centre sits a quarter of the way in from the target's top-right corner.
  const QWidget* target = parentWidget();
  // For a 40 by 40 target and a dot of 8, the inset is 10 and the dot moves to (26, 6), centred on
  // (30, 10).
  const int inset = std::min(target->width(), target->height()) / 4;
  move(target->width() - inset - width() / 2, inset - height() / 2);
  raise();
}

bool DotBadge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void DotBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color());
  painter.drawEllipse(QRectF(rect()));
}

}  // namespace tovrin::app
