/*
 * Lays a strip over the top of its parent screen and passes the clicks of its three buttons on as
 * signals. It takes no place in a layout of the screen, so it watches the screen's events and sets
 * its own geometry on each resize. It neither hides itself nor stores anything: whoever receives
 * the signals has to remove it.
 */
#include "widgets/share_prompt_banner.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/notice_row.h"
#include "packages/ui_kit/text_label.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"

namespace tovrin::app {

SharePromptBanner::SharePromptBanner(int64_t count, QWidget* screen) : QWidget(screen) {
  setObjectName(QStringLiteral("sharePrompt"));
  const auto texts = currentLocalizations().catalogue();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 8);
  NoticeRow top = makeNoticeRow(u"favorite_border", catalogueText(texts->sharePromptTitle(count)),
                                catalogueText(texts->sharePromptBody(kProductName)), {24, 16, 2});
  top.body->setObjectName(QStringLiteral("sharePrompt.banner"));
  column->addLayout(top.layout);

  auto* never = new KitButton(ButtonKind::text, catalogueText(texts->sharePromptNever()));
  never->setObjectName(QStringLiteral("sharePrompt.never"));
  auto* later = new KitButton(ButtonKind::text, catalogueText(texts->commonLater()));
  later->setObjectName(QStringLiteral("sharePrompt.later"));
  share_ = new KitButton(ButtonKind::tonal, catalogueText(texts->commonShareApp(kProductName)));
  share_->setObjectName(QStringLiteral("sharePrompt.share"));
  column->addLayout(makeTrailingButtonRow({never, later, share_}));
  connect(never, &KitButton::clicked, this, &SharePromptBanner::neverPressed);
  connect(later, &KitButton::clicked, this, &SharePromptBanner::laterPressed);
  connect(share_, &KitButton::clicked, this, &SharePromptBanner::sharePressed);

  screen->installEventFilter(this);
  // Comes after the column is filled, since the height is worked out from the layout. raise() puts
  // the banner above the siblings already there, and show() is needed because a child added to a
  // visible parent starts hidden.
  place();
  raise();
  show();
}

bool SharePromptBanner::eventFilter(QObject* watched, QEvent* event) {
  // Only looks on: the base class's answer is returned, so the screen still handles its own
  // resize.
  if (watched == parent() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void SharePromptBanner::place() {
  const int width = parentWidget()->width();
  // heightForWidth gives -1 when nothing in the layout trades width for height; the size hint's
  // height then serves. Otherwise a narrower screen, where the text wraps to more lines, gets a
  // taller banner.
  setGeometry(0, 0, width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
}

void SharePromptBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Theme::instance().color(ColorRole::surfaceContainerHigh));
  // A one-pixel line along the bottom edge: at a height of 96 it fills row 95.
  painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::instance().color(ColorRole::outlineVariant));
}

}  // namespace tovrin::app
