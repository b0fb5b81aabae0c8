/*
 * Shows a widget's tooltip on a click or key press by filtering the widget's events. The filter
 * returns false throughout, so the widget still handles those events itself. The helper is the
 * widget's child and is deleted with it.
 */
#include "packages/ui_kit/click_tooltip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

namespace tovrin::app {

ClickTooltip* ClickTooltip::attach(QWidget* widget, const QString& text) { return new ClickTooltip(widget, text); }

ClickTooltip::ClickTooltip(QWidget* widget, const QString& text) : QObject(widget), widget_(widget), text_(text) {
  widget->setToolTip(text);
  widget->installEventFilter(this);
}

void ClickTooltip::setText(const QString& text) {
  text_ = text;
  widget_->setToolTip(text);
}

void ClickTooltip::show() const {
  QToolTip::showText(widget_->mapToGlobal(QPoint(0, widget_->height())), text_, widget_);
}

bool ClickTooltip::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // A release is delivered here even after the pointer was dragged off the widget, so the
    // position check lets the user cancel a click.
    if (click->button() == Qt::LeftButton && widget_->rect().contains(click->position().toPoint())) show();
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) show();
  }
  return false;
}

}  // namespace tovrin::app
