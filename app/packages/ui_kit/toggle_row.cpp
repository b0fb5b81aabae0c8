/*
 * Lays out two labels beside a checkbox or switch and leaves the checked state to that control.
 * Clicks on the row, clicks on the control and setChecked() all change the control, whose toggled
 * signal is passed on as the row's own.
 */
#include "packages/ui_kit/toggle_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "packages/ui_kit/row_inset.h"
#include "packages/ui_kit/switch_control.h"
#include "packages/ui_kit/text_label.h"

namespace tovrin::app {

namespace {

// The control has no parent yet; adding it to the row's layout gives it one.
QAbstractButton* makeControl(ToggleRow::Control control) {
  if (control == ToggleRow::Control::switchControl) return new SwitchControl;
  return new QCheckBox;
}

}  // namespace

ToggleRow::ToggleRow(Control control, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent),
      control_(makeControl(control)),
      title_(new TextLabel(title, TextStyle::bodyLarge)),
      subtitle_(new TextLabel(subtitle, TextStyle::bodyMedium, ColorRole::onSurfaceVariant)) {
  title_->setWordWrap(true);
  subtitle_->setWordWrap(true);
  subtitle_->setVisible(!subtitle.isEmpty());
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kRowSideInset, 8, kRowSideInset, 8);
  row->setSpacing(16);
  row->addLayout(texts, 1);
  row->addWidget(control_, 0, Qt::AlignVCenter);
  setCursor(Qt::PointingHandCursor);
  control_->setAccessibleName(title);  // the checkbox or switch says what it turns on
  connect(control_, &QAbstractButton::toggled, this, &ToggleRow::toggled);
}

void ToggleRow::setTitle(const QString& title) {
  title_->setText(title);
  // The accessible name is a separate copy of the title, so both change together.
  control_->setAccessibleName(title);
}

void ToggleRow::setSideInset(int inset) { setRowSideInset(layout(), inset); }

void ToggleRow::setSubtitle(const QString& subtitle) {
  subtitle_->setText(subtitle);
  subtitle_->setVisible(!subtitle.isEmpty());
}

void ToggleRow::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that took the press, even if the pointer has left it, so
  // letting go outside the row cancels the click. A disabled control keeps its state.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && control_->isEnabled()) {
    // toggle() emits the control's toggled signal but not its clicked signal.
    control_->toggle();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace tovrin::app
