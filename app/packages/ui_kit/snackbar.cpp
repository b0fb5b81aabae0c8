#include "packages/ui_kit/snackbar.h"

#include <QEvent>
#include <QTimer>

namespace tovrin::app {
namespace {

constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;

}  // namespace

Snackbar* Snackbar::showOn(QWidget* view, const QString& text) {
  QWidget* window = view->window();
  for (Snackbar* previous : window->findChildren<Snackbar*>(QString(), Qt::FindDirectChildrenOnly)) {
    previous->hide();
    previous->deleteLater();
  }
  auto* snackbar = new Snackbar(text, window);
  snackbar->show();
  snackbar->raise();
  return snackbar;
}

Snackbar::Snackbar(const QString& text, QWidget* window) : QLabel(text, window) {
  setObjectName(QStringLiteral("snackbar"));
  setWordWrap(true);
  setMargin(12);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  window->installEventFilter(this);
  placeAtBottom();
  QTimer::singleShot(kShownForMs, this, &QObject::deleteLater);
}

bool Snackbar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) placeAtBottom();
  return QLabel::eventFilter(watched, event);
}

void Snackbar::placeAtBottom() {
  const QRect area = parentWidget()->rect();
  const int width = std::min(kMaxWidth, area.width() - 2 * kMargin);
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  setGeometry(area.center().x() - width / 2, area.bottom() - kMargin - height, width, height);
}

}  // namespace tovrin::app
