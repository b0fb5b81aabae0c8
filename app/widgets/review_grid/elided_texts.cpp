/*
 * Returns a remembered cut without building font metrics; a miss measures the text, emptying a
 * full map first so the new entry fits.
 */
#include "widgets/review_grid/elided_texts.h"

#include <QFontMetricsF>

namespace tovrin::app {

QString ElidedTexts::cut(const QFont& font, const QString& text, double width) {
  Key key{font, width, text};
  if (const auto found = cuts_.constFind(key); found != cuts_.cend()) return *found;
  if (cuts_.size() >= kKept) cuts_.clear();
  QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
  cuts_.insert(std::move(key), shown);
  return shown;
}

}  // namespace tovrin::app
