/*
 * Assembles layouts that have no parent yet, filled with new labels or the caller's buttons. The
 * labels gain a parent widget once the returned layout joins one installed on a widget.
 */
#include "packages/ui_kit/notice_row.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {

NoticeRow makeNoticeRow(QStringView iconName, const QString& title, const QString& body, NoticeRowLook look) {
  NoticeRow row;
  row.layout = new QHBoxLayout;
  row.layout->setSpacing(look.iconGap);
  auto* icon = new QLabel;
  // The colour and pixel ratio are those at the time of the call.
  icon->setPixmap(
      iconPixmap(iconName, look.iconSize, Theme::instance().color(ColorRole::primary), qApp->devicePixelRatio()));
  row.layout->addWidget(icon, 0, Qt::AlignTop);
  auto* words = new QVBoxLayout;
  words->setSpacing(look.textGap);
  words->addWidget(new TextLabel(title, TextStyle::titleSmall));
  row.body = new TextLabel(body, TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  row.body->setWordWrap(true);
  words->addWidget(row.body);
  // Stretch 1 gives the texts all the width the icon leaves, which the body wraps in.
  row.layout->addLayout(words, 1);
  return row;
}

QHBoxLayout* makeTrailingButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace tovrin::app
