/*
 * Stacks an icon over a line of text between two stretches, which keep the pair together in the
 * middle when the owner gives the notice its whole area.
 */
#include "widgets/review_grid/unavailable_notice.h"

#include <QLabel>
#include <QVBoxLayout>

#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/review_grid/card_icons.h"

namespace tovrin::app {

UnavailableNotice::UnavailableNotice(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("photoViewer.unavailable"));
  const QColor muted(255, 255, 255, 138);  // white at 54 %
  auto* column = new QVBoxLayout(this);
  column->setSpacing(8);
  column->addStretch();
  auto* icon = new QLabel;
  icon->setPixmap(cardIcon(u"broken_image", 48, muted));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  auto* text = new QLabel(catalogueText(currentLocalizations().catalogue()->photoViewerPreviewUnavailable()));
  // Stops QLabel from guessing whether the translated text is rich text.
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(textFont(TextStyle::bodyMedium));
  QPalette palette = text->palette();
  // QLabel draws its text in the WindowText role; the icon gets the same colour through its
  // pixmap.
  palette.setColor(QPalette::WindowText, muted);
  text->setPalette(palette);
  column->addWidget(text);
  column->addStretch();
}

}  // namespace tovrin::app
