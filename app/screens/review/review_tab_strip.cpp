#include "screens/review/review_tab_strip.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "screens/review/review_tab_bar.h"
#include "theme/color_scheme.h"
#include "theme/theme.h"

namespace tovrin::app {

namespace {

// A wheel notch (120 eighths of a degree) moves the strip by about a short tab.
constexpr int kWheelNotchPixels = 60;
constexpr int kWheelNotch = 120;

}  // namespace

// The surface colour fading out over the tabs from one edge, letting clicks through. It stops
// above the bar's bottom divider, which runs on unbroken.
class ReviewTabStrip::EdgeFade final : public QWidget {
 public:
  EdgeFade(bool leading, QWidget* parent) : QWidget(parent), leading_(leading) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor surface = Theme::instance().color(ColorRole::surface);
    QLinearGradient fade(leading_ ? 0 : width(), 0, leading_ ? width() : 0, 0);
    fade.setColorAt(0, surface);
    fade.setColorAt(1, withOpacity(surface, 0));
    painter.fillRect(QRect(0, 0, width(), height() - 1), fade);
  }

 private:
  bool leading_;
};

ReviewTabStrip::ReviewTabStrip(QWidget* parent)
    : QScrollArea(parent),
      bar_(new ReviewTabBar),
      leadingFade_(new EdgeFade(true, this)),
      trailingFade_(new EdgeFade(false, this)) {
  setObjectName(QStringLiteral("review.tabStrip"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);  // the tabs take the focus
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(ReviewTabBar::kTabHeight);
  setWidgetResizable(false);
  setWidget(bar_);
  viewport()->setAutoFillBackground(false);
  bar_->setAutoFillBackground(false);
  connect(bar_, &QTabBar::currentChanged, this, &ReviewTabStrip::bringIntoView);
  connect(bar_, &ReviewTabBar::currentTabShown, this, &ReviewTabStrip::bringIntoView);
  placeBar();
}

QSize ReviewTabStrip::sizeHint() const { return {bar_->sizeHint().width(), ReviewTabBar::kTabHeight}; }

// Any width will do: the tabs scroll instead of widening the window.
QSize ReviewTabStrip::minimumSizeHint() const { return {0, ReviewTabBar::kTabHeight}; }

int ReviewTabStrip::scrollOffset() const { return horizontalScrollBar()->value(); }

bool ReviewTabStrip::fadesLeading() const { return scrollOffset() > 0; }

bool ReviewTabStrip::fadesTrailing() const { return scrollOffset() < horizontalScrollBar()->maximum(); }

void ReviewTabStrip::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  placeBar();
  bringIntoView(bar_->currentIndex());
}

bool ReviewTabStrip::viewportEvent(QEvent* event) {
  // The bar asks for new room when its labels change (counts, language, the tab set).
  if (event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    placeBar();
    bringIntoView(bar_->currentIndex());
    return true;
  }
  return QScrollArea::viewportEvent(event);
}

void ReviewTabStrip::wheelEvent(QWheelEvent* event) {
  // Whichever axis the wheel or touchpad moves most along scrolls the strip sideways.
  const auto dominant = [](QPoint delta) { return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y(); };
  const QPoint pixels = event->pixelDelta();
  const int delta =
      pixels.isNull() ? dominant(event->angleDelta()) * kWheelNotchPixels / kWheelNotch : dominant(pixels);
  QScrollBar* scroll = horizontalScrollBar();
  if (delta == 0 || scroll->maximum() == 0) {
    event->ignore();
    return;
  }
  scroll->setValue(scroll->value() - delta);
  event->accept();
}

void ReviewTabStrip::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  placeFades();
}

void ReviewTabStrip::placeBar() {
  bar_->resize(std::max(viewport()->width(), bar_->sizeHint().width()), viewport()->height());
  placeFades();
}

void ReviewTabStrip::placeFades() {
  leadingFade_->setGeometry(0, 0, kFadeWidth, height());
  trailingFade_->setGeometry(width() - kFadeWidth, 0, kFadeWidth, height());
  leadingFade_->setVisible(fadesLeading());
  trailingFade_->setVisible(fadesTrailing());
  leadingFade_->raise();
  trailingFade_->raise();
}

void ReviewTabStrip::bringIntoView(int index) {
  if (index < 0 || index >= bar_->count()) return;
  // The tab's place on the whole bar, clear of the fades where the strip can scroll further.
  const QRect tab = bar_->tabRect(index);
  const int start = tab.left() - (index > 0 ? kFadeWidth : 0);
  const int end = tab.right() + 1 + (index + 1 < bar_->count() ? kFadeWidth : 0);
  QScrollBar* scroll = horizontalScrollBar();
  if (start < scroll->value()) {
    scroll->setValue(start);
  } else if (end > scroll->value() + viewport()->width()) {
    scroll->setValue(end - viewport()->width());
  }
}

}  // namespace tovrin::app
