/*
 * Adds up a scan's groups and loose photos into counts and byte sums, and turns ratios of those
 * sums into short percent texts. One pass over the groups fills the three families, then the
 * screenshot, low-quality and other lists are added. The savings total and share are derived on
 * demand from the stored sums, so they follow any change to the fields. The percent functions take
 * plain numbers, and each handles a zero denominator in its own way.
 */
#include "screens/scan_summary/summary_figures.h"

#include <algorithm>

#include "utils/format_decimal.h"

namespace tovrin::app {
namespace {

qint64 sumBytes(const std::vector<bridge::PhotoDto>& photos) {
  qint64 bytes = 0;
  for (const bridge::PhotoDto& photo : photos) bytes += photo.fileSize;
  return bytes;
}

// A group whose members are all keepers saves 0, and one without a keeper counts in full.
qint64 groupSavingsBytes(const bridge::GroupDto& group) {
  qint64 bytes = 0;
  for (const bridge::PhotoDto& photo : group.photos) {
    if (!photo.isKeeper) bytes += photo.fileSize;
  }
  return bytes;
}

void addGroup(GroupFamily& family, const bridge::GroupDto& group, qint64 savings) {
  ++family.groups;
  family.photos += static_cast<qint64>(group.photos.size());
  family.savingsBytes += savings;
}

}  // namespace

SummaryFigures computeSummaryFigures(const bridge::ScanSummaryDto& summary, bool splitBursts) {
  SummaryFigures figures;
  figures.splitBursts = splitBursts;
  qint64 allGroupSavings = 0;
  qint64 memberBytes = 0;
  for (const bridge::GroupDto& group : summary.groups) {
    const qint64 savings = groupSavingsBytes(group);
    allGroupSavings += savings;
    memberBytes += sumBytes(group.photos);
    if (group.kind == "exact_duplicate") {
      // Passes 0 because the exact savings are set after the loop as a remainder; a sum made here
      // would be overwritten.
      addGroup(figures.exact, group, 0);
    } else if (group.kind == "similar") {
      // With the split off, burst groups count as similar and the bursts family stays at zero.
      addGroup(splitBursts && group.isBurst ? figures.bursts : figures.similar, group, savings);
    }
  }
  // A remainder, so that the three families add up to the savings of all groups, those of an
  // unlisted kind included. With savings of 30 exact, 20 similar and 5 of another kind, the total
  // is 55 and exact becomes 35, though its group and photo counts leave the other kind out.
  figures.exact.savingsBytes = allGroupSavings - figures.similar.savingsBytes - figures.bursts.savingsBytes;
  figures.screenshotCount = static_cast<qint64>(summary.screenshots.size());
  figures.screenshotBytes = sumBytes(summary.screenshots);
  figures.lowQualityCount = static_cast<qint64>(summary.unusable.size());
  figures.lowQualityBytes = sumBytes(summary.unusable);
  figures.otherCount = static_cast<qint64>(summary.ungrouped.size());
  figures.scannedBytes = figures.screenshotBytes + memberBytes + figures.lowQualityBytes + sumBytes(summary.ungrouped);
  return figures;
}

std::array<SavingsCategory, kSavingsKindCount> SummaryFigures::categories() const {
  return {{{SavingsKind::exact, exact.savingsBytes},
           {SavingsKind::similar, similar.savingsBytes},
           {SavingsKind::bursts, bursts.savingsBytes},
           {SavingsKind::screenshots, screenshotBytes},
           {SavingsKind::lowQuality, lowQualityBytes}}};
}

qint64 SummaryFigures::savingsTotal() const {
  qint64 total = 0;
  for (const SavingsCategory& category : categories()) {
    // Keeps a negative slice from lowering the total.
    if (category.bytes > 0) total += category.bytes;
  }
  return total;
}

double SummaryFigures::savingsShare() const {
  if (scannedBytes < 1) return 0.0;
  return static_cast<double>(savingsTotal()) / static_cast<double>(scannedBytes);
}

QString savingsPercentText(double share, const l10n::Locale& locale) {
  const double percent = std::clamp(share * 100.0, 0.0, 100.0);
  // The number of decimals follows the share before clamping: 0.095 gives 9.5 with one decimal,
  // 0.12 gives 12 with none.
  return formatDecimal(percent, share < 0.1 ? 1 : 0, locale);
}

QString chipShareText(qint64 bytes, qint64 savingsTotal) {
  // A total below 1 skips the division and ends as "<1%".
  const double percent =
      savingsTotal < 1 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(savingsTotal) * 100.0;
  if (percent < 1.0) return QStringLiteral("<1%");
  // Rounds to the nearest whole percent, so 996 of 1000 bytes reads "100%".
  return QString::number(percent, 'f', 0) + u'%';
}

std::optional<QString> rowShareText(qint64 savingsBytes, qint64 scannedBytes, const l10n::Locale& locale) {
  if (scannedBytes <= 0) return std::nullopt;
  const double percent = static_cast<double>(savingsBytes) / static_cast<double>(scannedBytes) * 100.0;
  // The limit itself goes through the formatter, so it gets the locale's separator too. 5 of 10000
  // bytes are 0.05 % and end here.
  if (percent < 0.1) return u'<' + formatDecimal(0.1, 1, locale) + u'%';
  return formatDecimal(percent, percent < 10.0 ? 1 : 0, locale) + u'%';
}

}  // namespace tovrin::app
