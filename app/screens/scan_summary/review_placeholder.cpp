/*
 * Builds a stand-alone page with a back arrow above a placeholder that fills the remaining height,
 * all owned by the returned widget.
 */
#include "screens/scan_summary/review_placeholder.h"

#include <QVBoxLayout>

#include "shell/back_button.h"
#include "widgets/placeholder_page.h"

namespace tovrin::app {

QWidget* makeReviewPlaceholder() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("review.placeholderPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 8);
  column->addWidget(new BackButton, 0, Qt::AlignLeft);
  // The title is passed as a function of the catalogue, not as finished text.
  column->addWidget(
      new PlaceholderPage(QStringLiteral("review"),
                          [](const AppLocalizations& texts) { return texts.scanSummaryScreenReviewPhotosButton(); }),
      1);
  return page;
}

}  // namespace tovrin::app
