/*
 * Shows one of two buttons, labelled or icon-only, with the key hints below, and turns a click
 * into one of two signals. An enabled button emits pressed(); a disabled one is covered by a clear
 * layer whose left-button releases eventFilter() turns into disabledTapped(). The layer stands
 * outside the layout, so it is put over the shown button again when that button moves, resizes or
 * changes.
 */
#include "screens/swipe_review/swipe_action_column.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "widgets/swipe_card/keycap.h"

namespace tovrin::app {

SwipeActionColumn::SwipeActionColumn(const Spec& spec, QWidget* parent) : QWidget(parent) {
  labelled_ = new KitButton(spec.filled ? ButtonKind::filled : ButtonKind::outlined, QString());
  labelled_->setTone(ButtonTone::of(spec.colour));
  labelled_->setIconName(spec.iconName);
  iconOnly_ = new IconButton(spec.iconName, QString());
  iconOnly_->setStyle(spec.filled ? IconButton::Style::filled : IconButton::Style::outlined);
  iconOnly_->setColor(spec.colour);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{labelled_, iconOnly_}) {
    button->setObjectName(spec.objectName);
    button->installEventFilter(this);  // the layer follows its moves
    connect(button, &QAbstractButton::clicked, this, &SwipeActionColumn::pressed);
  }

  auto* hints = new QHBoxLayout;
  hints->setContentsMargins(0, 0, 0, 0);
  hints->setSpacing(4);
  hints->addStretch(1);
  hints->addWidget(new Keycap(spec.arrowKey));
  hints->addWidget(new Keycap(spec.letterKey));
  hints->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(labelled_, 0, Qt::AlignHCenter);
  column->addWidget(iconOnly_, 0, Qt::AlignHCenter);
  column->addLayout(hints);

  disabledLayer_ = new QWidget(this);
  disabledLayer_->setCursor(Qt::PointingHandCursor);
  disabledLayer_->installEventFilter(this);
  disabledLayer_->hide();
  // Comes last, since it places the layer, which must exist by then.
  setCompact(false);
}

// The icon-only button gets the label as tooltip and accessible name, so either button can be
// shown later without another call.
void SwipeActionColumn::setLabel(const QString& label) {
  labelled_->setText(label);
  labelled_->updateGeometry();
  iconOnly_->setToolTip(label);
  iconOnly_->setAccessibleName(label);
}

void SwipeActionColumn::setCompact(bool compact) {
  compact_ = compact;
  labelled_->setVisible(!compact);
  iconOnly_->setVisible(compact);
  // The layer moves along, because button() now names the other one.
  placeDisabledLayer();
}

void SwipeActionColumn::setActionEnabled(bool enabled) {
  enabled_ = enabled;
  labelled_->setEnabled(enabled);
  iconOnly_->setEnabled(enabled);
  disabledLayer_->setVisible(!enabled);
  placeDisabledLayer();
}

QWidget* SwipeActionColumn::button() const { return compact_ ? static_cast<QWidget*>(iconOnly_) : labelled_; }

void SwipeActionColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeDisabledLayer();
}

void SwipeActionColumn::placeDisabledLayer() {
  disabledLayer_->setGeometry(button()->geometry());
  // Above its siblings, or the mouse would not reach the layer.
  disabledLayer_->raise();
}

bool SwipeActionColumn::eventFilter(QObject* watched, QEvent* event) {
  // The layout can move the button while this widget keeps its size, as after a longer label.
  if (watched == button() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    placeDisabledLayer();
  }
  if (watched == disabledLayer_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && disabledLayer_->rect().contains(mouse->position().toPoint())) {
      emit disabledTapped();
    }
    // Any release on the layer ends here, also one of another mouse button or outside it, which
    // emits nothing.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tovrin::app
