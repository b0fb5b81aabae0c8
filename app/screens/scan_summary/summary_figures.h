// The figures of a scan summary: how much was scanned, how much the suggested deletions would
// free per category, and the group and photo counts of the breakdown. Computed once per
// summary and split-bursts setting (computeSummaryFigures is linear in the photos); the views
// only show them. Byte figures are sums of the photos' file sizes; a group's non-keepers are
// its members not suggested as keepers. Pure and thread-safe.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "bridge/records.h"
#include "l10n/locale.h"

namespace tovrin::app {

// The five slices of the savings, in the order the donut, the chips and the rows show them.
enum class SavingsKind { exact, similar, bursts, screenshots, lowQuality };
inline constexpr std::size_t kSavingsKindCount = 5;

struct SavingsCategory {
  SavingsKind kind = SavingsKind::exact;
  qint64 bytes = 0;
};

// Groups of one kind: how many, their members, and the bytes of their non-keepers.
struct GroupFamily {
  qint64 groups = 0;
  qint64 photos = 0;
  qint64 savingsBytes = 0;
};

struct SummaryFigures {
  bool splitBursts = false;
  GroupFamily exact;        // savings: non-keepers of all groups less similar and burst savings
  GroupFamily similar;      // similar groups, burst ones too unless bursts are split
  GroupFamily bursts;       // similar groups with the burst flag, only when split
  qint64 scannedBytes = 0;  // screenshots, group members, low-quality and other photos
  qint64 screenshotCount = 0;
  qint64 screenshotBytes = 0;
  qint64 lowQualityCount = 0;
  qint64 lowQualityBytes = 0;
  qint64 otherCount = 0;

  // All five, in order, zero ones included.
  std::array<SavingsCategory, kSavingsKindCount> categories() const;
  // The sum over the categories with bytes above 0.
  qint64 savingsTotal() const;
  // savingsTotal / scannedBytes; 0 when nothing was scanned.
  double savingsShare() const;
};

SummaryFigures computeSummaryFigures(const bridge::ScanSummaryDto& summary, bool splitBursts);

// The percent texts below write their decimals with the separator of `locale` ("9.5" in
// English, "9,5" in German).

// The donut's percent: share × 100 clamped to 0…100, one decimal below 10 % ("9.5"), none
// from there ("12", "100").
QString savingsPercentText(double share, const l10n::Locale& locale);

// A chip's share of the savings total: "<1%" below 1 % (and when the total is below 1 byte),
// else the whole percent ("45%").
QString chipShareText(qint64 bytes, qint64 savingsTotal);

// A breakdown row's share of the scanned bytes: none when nothing was scanned; "<0.1%" below
// 0.1 % (a saving of 0 too), one decimal below 10 % ("9.5%"), none from there ("12%").
std::optional<QString> rowShareText(qint64 savingsBytes, qint64 scannedBytes, const l10n::Locale& locale);

}  // namespace tovrin::app
