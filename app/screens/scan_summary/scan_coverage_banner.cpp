/*
 * Stacks a headline, any number of detail lines and a button on a coloured card, and reports a
 * click on the button through the given callback. All texts are set in the constructor and no
 * member keeps them, so other wording needs a new banner.
 */
#include "screens/scan_summary/scan_coverage_banner.h"

#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

ScanCoverageBanner::ScanCoverageBanner(const QString& headline, const QStringList& lines,
                                       std::function<void()> chooseMore, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("summary.coverage"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new Card(ColorRole::secondaryContainer);
  card->setRadius(14);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 8, 6);
  column->setSpacing(4);
  auto* title = new TextLabel(headline, TextStyle::titleSmall, ColorRole::onSecondaryContainer);
  title->setObjectName(QStringLiteral("summary.coverageHeadline"));
  title->setWordWrap(true);
  column->addWidget(title);
  // An empty list adds no labels, and the button then follows the headline directly.
  for (const QString& line : lines) {
    auto* detail = new TextLabel(line, TextStyle::bodyMedium, ColorRole::onSecondaryContainer);
    detail->setObjectName(QStringLiteral("summary.coverageLine"));
    detail->setWordWrap(true);
    column->addWidget(detail);
  }
  auto* button =
      new KitButton(ButtonKind::text, catalogueText(currentLocalizations().catalogue()->coverageChooseMore()));
  button->setObjectName(QStringLiteral("summary.chooseMore"));
  // The callback is moved into the connection, which ends with the banner. It must not be empty,
  // as calling an empty std::function throws, and whatever it captures has to live as long as the
  // banner.
  connect(button, &KitButton::clicked, this, [chooseMore = std::move(chooseMore)] { chooseMore(); });
  column->addWidget(button, 0, Qt::AlignRight);
}

}  // namespace tovrin::app
