#include "shell/back_button.h"

#include <QStyle>

#include "shell/navigator.h"

namespace tovrin::app {

BackButton::BackButton(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("nav.back"));
  setAutoRaise(true);
  setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  connect(this, &QToolButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->close(this);
  });
}

}  // namespace tovrin::app
