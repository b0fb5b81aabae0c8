/*
 * Builds a message row from a wrapping label and an optional button. The background colour is read
 * from the theme at paint time, while the button stores its tone, so applyColors() has to hand it
 * a new one after a theme change.
 */
#include "packages/ui_kit/snackbar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "theme/theme.h"

namespace tovrin::app {

Snackbar::Snackbar(const QString& text, const QString& actionLabel, const QString& objectName, QWidget* parent)
    : QFrame(parent), label_(new TextLabel(text, TextStyle::bodyMedium, ColorRole::onInverseSurface, this)) {
  setObjectName(objectName);
  label_->setObjectName(objectName + QStringLiteral(".text"));
  label_->setWordWrap(true);
  auto* row = new QHBoxLayout(this);
  // With an action the right margin drops from 16 to 8.
  row->setContentsMargins(16, 4, actionLabel.isEmpty() ? 16 : 8, 4);
  row->setSpacing(8);
  row->addWidget(label_, 1);
  if (!actionLabel.isEmpty()) {
    action_ = new KitButton(ButtonKind::text, actionLabel, this);
    action_->setObjectName(objectName + QStringLiteral(".action"));
    connect(action_, &QAbstractButton::clicked, this, &Snackbar::actionClicked);
    row->addWidget(action_);
  }
  setMinimumHeight(48);
  // Called after the button is made, because applyColors() skips a null action_.
  applyColors();
  connect(&Theme::instance(), &Theme::changed, this, &Snackbar::applyColors);
}

QString Snackbar::text() const { return label_->text(); }

// Replaces QFrame's own painting, so no frame is drawn; the label and button paint themselves on
// top.
void Snackbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::instance().color(ColorRole::inverseSurface));
  painter.drawRoundedRect(rect(), 4, 4);
}

void Snackbar::applyColors() {
  update();
  if (action_ != nullptr) action_->setTone(ButtonTone::of(Theme::instance().color(ColorRole::inversePrimary)));
}

}  // namespace tovrin::app
