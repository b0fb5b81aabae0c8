/*
 * Lays out a centred heading and note for a screen's place and keeps the heading in the current
 * language. The constructor stores the function that picks the heading, and retranslate applies it
 * once at the start and again at each language change.
 */
#include "widgets/placeholder_page.h"

#include <QVBoxLayout>

#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

PlaceholderPage::PlaceholderPage(const QString& screen, Heading heading, QWidget* parent)
    : QWidget(parent), headingOf_(std::move(heading)) {
  setObjectName(QStringLiteral("placeholder:") + screen);
  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("placeholderHeading"));
  heading_->setAlignment(Qt::AlignCenter);
  heading_->setWordWrap(true);
  heading_->setFont(textFont(TextStyle::headlineSmall));
  auto* note = new QLabel(QStringLiteral("The %1 screen will stand here.").arg(screen), this);
  note->setObjectName(QStringLiteral("placeholderNote"));
  note->setAlignment(Qt::AlignCenter);

  auto* column = new QVBoxLayout(this);
  column->addStretch();
  column->addWidget(heading_);
  column->addWidget(note);
  column->addStretch();

  // Comes after heading_ and its layout exist, since it writes into that label; the signal only
  // reports later changes.
  retranslate();
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &PlaceholderPage::retranslate);
}

void PlaceholderPage::retranslate() {
  // Keeps the catalogue alive while the string_view picked from it is turned into the label's
  // text.
  const auto catalogue = currentLocalizations().catalogue();
  heading_->setText(catalogueText(headingOf_(*catalogue)));
}

}  // namespace tovrin::app
