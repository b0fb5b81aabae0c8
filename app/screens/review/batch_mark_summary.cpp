/*
 * Joins one or two catalogue messages: 5 marked and 0 skipped give the first alone, with no
 * trailing space.
 */
#include "screens/review/batch_mark_summary.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

QString batchMarkSummary(const AppLocalizations& texts, std::int64_t marked, std::int64_t skippedKept) {
  QString text = catalogueText(texts.reviewBatchMarked(marked));
  if (skippedKept > 0) text += QLatin1Char(' ') + catalogueText(texts.reviewBatchSkippedKept(skippedKept));
  return text;
}

}  // namespace tovrin::app
