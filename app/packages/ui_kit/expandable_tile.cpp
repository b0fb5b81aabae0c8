/*
 * Stacks a header row over a body held by a SizeTransition, whose open state is the only record of
 * whether the tile is expanded. Clicks and keys on the header arrive through an event filter and
 * end in setExpanded, as calls from other code do. That moves the holder, redraws the chevron from
 * the holder's state and then emits the signal.
 */
#include "packages/ui_kit/expandable_tile.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "packages/ui_kit/row_inset.h"
#include "packages/ui_kit/size_transition.h"
#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {

namespace {

constexpr int kChevronSize = 24;

}  // namespace

ExpandableTile::ExpandableTile(const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent),
      header_(new QWidget),
      title_(new TextLabel(title, TextStyle::bodyLarge)),
      subtitle_(new TextLabel(QString(), TextStyle::bodyMedium, ColorRole::onSurfaceVariant)),
      chevron_(new QLabel),
      holder_(new SizeTransition(body)) {
  title_->setWordWrap(true);
  subtitle_->setWordWrap(true);
  subtitle_->hide();
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(kRowSideInset, 8, kRowSideInset, 8);
  row->addLayout(texts, 1);
  row->addWidget(chevron_, 0, Qt::AlignVCenter);
  header_->setCursor(Qt::PointingHandCursor);
  header_->setFocusPolicy(Qt::StrongFocus);
  header_->setAccessibleName(title);  // what the focused header is called
  // The header is a plain QWidget without handlers of its own, so the tile listens to its events
  // here.
  header_->installEventFilter(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(header_);
  column->addWidget(holder_);
  // Goes straight to the holder, so that no expandedChanged is emitted during construction.
  // showChevron comes after it because it reads the holder's state.
  holder_->setOpen(false);
  showChevron();
  connect(&Theme::instance(), &Theme::changed, this, &ExpandableTile::showChevron);
}

bool ExpandableTile::isExpanded() const { return holder_->isOpen(); }

void ExpandableTile::setExpanded(bool expanded) {
  // Asking for the present state does nothing, so expandedChanged reports real changes alone and a
  // listener that sets the same state again causes no loop.
  if (expanded == isExpanded()) return;
  holder_->setOpen(expanded);
  showChevron();
  emit expandedChanged(expanded);
}

void ExpandableTile::setTitle(const QString& title) {
  title_->setText(title);
  header_->setAccessibleName(title);
}

void ExpandableTile::setSideInset(int inset) { setRowSideInset(header_->layout(), inset); }

void ExpandableTile::setSubtitle(const QString& subtitle) {
  subtitle_->setText(subtitle);
  // Hidden, an empty subtitle takes neither a line nor the spacing of 2 in the layout.
  subtitle_->setVisible(!subtitle.isEmpty());
}

void ExpandableTile::showChevron() {
  const QString icon = isExpanded() ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
  // The cast holds because the constructor makes chevron_ a QLabel; the field is declared as a
  // plain QWidget.
  static_cast<QLabel*>(chevron_)->setPixmap(
      iconPixmap(icon, kChevronSize, Theme::instance().color(ColorRole::onSurfaceVariant), devicePixelRatioF()));
}

bool ExpandableTile::eventFilter(QObject* watched, QEvent* event) {
  if (watched != header_) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // A release outside the header is ignored, so a press can be called off by dragging away.
    if (click->button() == Qt::LeftButton && header_->rect().contains(click->position().toPoint())) {
      setExpanded(!isExpanded());
    }
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      setExpanded(!isExpanded());
      // Consumes the key, so it goes neither to the header nor on to a parent that might act on
      // Enter.
      return true;
    }
  }
  return false;
}

}  // namespace tovrin::app
