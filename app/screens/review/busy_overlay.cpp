/*
 * Dims the area it covers and swallows mouse, wheel and key events before QWidget's own handling
 * sees them. Other events, painting among them, take the normal path.
 */
#include "screens/review/busy_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "packages/ui_kit/spinner.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

BusyOverlay::BusyOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("review.busyOverlay"));
  // Keeps mouse events that are left unaccepted from travelling on to the parent widget.
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);  // holds the keys while shown
  setAccessibleName(catalogueText(currentLocalizations().catalogue()->scanScreenWorking()));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new Spinner, 0, Qt::AlignCenter);
}

void BusyOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, kOpacity));
}

bool BusyOverlay::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Returning here also skips QWidget's Tab handling, so Tab does not move the focus to a view
      // below.
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

}  // namespace tovrin::app
