/*
 * Keeps two buttons with the same action in one widget and shows whichever fits its width. place()
 * asks showsLabel() again after each resize and after new texts, then shows one button and hides
 * the other. Both clicks leave through the same pressed() signal, so an owner need not know which
 * one is shown.
 */
#include "screens/swipe_review/keep_only_this_button.h"

#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "services/onboarding/coach_mark_id.h"
#include "widgets/coach_mark/coach_mark_anchor.h"

namespace tovrin::app {

namespace {
const QString kIcon = QStringLiteral("done_all");
const QString kName = QStringLiteral("swipe.keepOnlyThis");
}  // namespace

KeepOnlyThisButton::KeepOnlyThisButton(QWidget* parent)
    : QWidget(parent),
      labelled_(new KitButton(ButtonKind::tonal, QString(), this)),
      iconOnly_(new IconButton(kIcon, QString(), this)) {
  labelled_->setIconName(kIcon);
  iconOnly_->setStyle(IconButton::Style::tonal);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{labelled_, iconOnly_}) {
    button->setObjectName(kName);
    connect(button, &QAbstractButton::clicked, this, &KeepOnlyThisButton::pressed);
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  CoachMarkAnchor::attach(this, CoachMarkId::keepOnlyThis);
  place();
}

void KeepOnlyThisButton::setTexts(const QString& label, const QString& tooltip) {
  labelled_->setText(label);
  labelled_->setToolTip(tooltip);
  iconOnly_->setToolTip(tooltip);
  iconOnly_->setAccessibleName(tooltip);
  // It takes the room the row leaves, never more than its label needs.
  setMaximumWidth(labelled_->sizeHint().width());
  // The hint changes with the label, so the parent layout must measure again; place() still runs
  // at once, because a width that stays the same brings no resize event.
  updateGeometry();
  place();
}

bool KeepOnlyThisButton::showsLabel() const { return width() >= labelled_->sizeHint().width(); }

QWidget* KeepOnlyThisButton::button() const { return showsLabel() ? static_cast<QWidget*>(labelled_) : iconOnly_; }

QSize KeepOnlyThisButton::sizeHint() const { return labelled_->sizeHint(); }

// With the label's hint as preferred width and the icon's as minimum, a tight layout can squeeze
// the widget down to the icon.
QSize KeepOnlyThisButton::minimumSizeHint() const { return iconOnly_->sizeHint(); }

void KeepOnlyThisButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void KeepOnlyThisButton::place() {
  const bool label = showsLabel();
  labelled_->setVisible(label);
  iconOnly_->setVisible(!label);
  labelled_->setGeometry(0, 0, width(), KitButton::kHeight);
  const QSize icon = iconOnly_->sizeHint();
  // Centred in the width: 100 px with a 40-px icon button gives x = 30.
  iconOnly_->setGeometry((width() - icon.width()) / 2, 0, icon.width(), icon.height());
}

}  // namespace tovrin::app
