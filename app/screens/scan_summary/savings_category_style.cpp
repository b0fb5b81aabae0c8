/*
 * Maps a savings category to its colour, label and icon name through three independent switches,
 * so a new category needs a case in each of them.
 */
#include "screens/scan_summary/savings_category_style.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

QColor savingsColor(SavingsKind kind, const ColorScheme& scheme) {
  switch (kind) {
    case SavingsKind::exact:
      return scheme.color(ColorRole::primary);
    case SavingsKind::similar:
      return scheme.color(ColorRole::secondary);
    // From here on the colours ignore `scheme` and stay the same when the theme changes, unlike
    // the two cases above.
    case SavingsKind::bursts:
      return QColor(0xCC, 0x79, 0xA7);
    case SavingsKind::screenshots:
      return QColor(0x00, 0x9E, 0x73);
    case SavingsKind::lowQuality:
      return QColor(0xD5, 0x5E, 0x00);
  }
  // Reached only by a value outside the enumerators, and gives an invalid QColor. With no default
  // label, compilers can still warn about an enumerator without a case.
  return {};
}

QString savingsLabel(const AppLocalizations& texts, SavingsKind kind) {
  switch (kind) {
    case SavingsKind::exact:
      return catalogueText(texts.commonExactDuplicates());
    case SavingsKind::similar:
      return catalogueText(texts.commonSimilarPhotos());
    case SavingsKind::bursts:
      return catalogueText(texts.commonBurstShots());
    case SavingsKind::screenshots:
      return catalogueText(texts.commonScreenshots());
    case SavingsKind::lowQuality:
      return catalogueText(texts.commonLowQuality());
  }
  // The same fallback as in savingsColor, here an empty string.
  return {};
}

QString savingsIconName(SavingsKind kind) {
  switch (kind) {
    case SavingsKind::exact:
      return QStringLiteral("content_copy");
    case SavingsKind::similar:
      return QStringLiteral("photo_library");
    case SavingsKind::bursts:
      return QStringLiteral("burst_mode");
    case SavingsKind::screenshots:
      return QStringLiteral("screenshot");
    case SavingsKind::lowQuality:
      return QStringLiteral("blur_on");
  }
  return {};
}

}  // namespace tovrin::app
