/*
 * Converts a date scope to and from its settings text and tests capture dates against it. Parsing
 * and serialising share one table for the presets without a year, which keeps them inverse.
 * `includes` judges a single date by its local year, while `span` expresses the same scope as
 * millisecond bounds, so a change to one needs the matching change in the other.
 */
#include "services/photos/scan_dates.h"

#include <QHashFunctions>
#include <array>

namespace tovrin::app {

namespace {

// The texts of the presets without a year, in ScanDatePreset order but `year`.
struct PresetText {
  ScanDatePreset preset;
  QLatin1String text;
};
// Every preset except `year` needs a row: without one, parse would not know its text and serialize
// would run into Q_UNREACHABLE.
constexpr std::array<PresetText, 4> kPresetTexts{{
    {ScanDatePreset::last30Days, QLatin1String("last30Days")},
    {ScanDatePreset::thisYear, QLatin1String("thisYear")},
    {ScanDatePreset::lastYear, QLatin1String("lastYear")},
    {ScanDatePreset::everything, QLatin1String("everything")},
}};

constexpr QLatin1String kYearPrefix("year:");
// 30 times 86,400 seconds. The days have fixed length, so a clock change in between shifts the
// local time of day of the lower bound.
constexpr qint64 kThirtyDaysInSeconds = 2'592'000;

// An optional sign followed by at least one decimal digit, and nothing else.
bool isWholeNumber(QStringView text) {
  // One sign at most is dropped, so "+-5" fails at the minus in the loop.
  if (text.startsWith(u'-') || text.startsWith(u'+')) text = text.mid(1);
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// The conversion must precede taking the year: 23:30 UTC on 31 December 2019 is already 2020 in a
// zone one hour ahead.
int localYear(const QDateTime& time) { return time.toLocalTime().date().year(); }

}  // namespace

// Storing year 0 for each preset makes equal presets compare equal and hash alike.
ScanDates ScanDates::preset(ScanDatePreset preset) { return ScanDates(preset, 0); }

ScanDates ScanDates::year(int year) { return ScanDates(ScanDatePreset::year, year); }

ScanDates ScanDates::parse(QStringView text) {
  if (text.startsWith(kYearPrefix)) {
    const QStringView rest = text.mid(kYearPrefix.size());
    bool fits = false;
    // `fits` stays false for malformed text and is set to false for a number beyond int, so both
    // end as everything.
    const int year = isWholeNumber(rest) ? rest.toInt(&fits) : 0;
    return fits ? ScanDates::year(year) : ScanDates();
  }
  for (const PresetText& entry : kPresetTexts) {
    if (text == entry.text) return ScanDates::preset(entry.preset);
  }
  return ScanDates();
}

QString ScanDates::serialize() const {
  if (preset_ == ScanDatePreset::year) return kYearPrefix + QString::number(year_);
  for (const PresetText& entry : kPresetTexts) {
    if (entry.preset == preset_) return entry.text;
  }
  Q_UNREACHABLE();
}

bool ScanDates::includes(const std::optional<QDateTime>& captured, const QDateTime& now) const {
  // Has to come before the date check, which would turn away undated photos.
  if (preset_ == ScanDatePreset::everything) return true;
  if (!captured || !captured->isValid()) return false;
  switch (preset_) {
    case ScanDatePreset::last30Days:
      return *captured >= now.addSecs(-kThirtyDaysInSeconds);
    case ScanDatePreset::thisYear:
      return localYear(*captured) == localYear(now);
    case ScanDatePreset::lastYear:
      return localYear(*captured) + 1 == localYear(now);
    case ScanDatePreset::year:
      return localYear(*captured) == year_;
    case ScanDatePreset::everything:
      break;
  }
  return true;
}

std::optional<ScanDates::Span> ScanDates::span(const QDateTime& now) const {
  const auto yearSpan = [](int year) {
    const auto startOf = [](int y) {
      return QDateTime(QDate(y, 1, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    };
    return Span{startOf(year), startOf(year + 1)};
  };
  switch (preset_) {
    case ScanDatePreset::everything:
      return std::nullopt;
    case ScanDatePreset::last30Days:
      return Span{now.addSecs(-kThirtyDaysInSeconds).toMSecsSinceEpoch(), std::nullopt};
    case ScanDatePreset::thisYear:
      return yearSpan(localYear(now));
    case ScanDatePreset::lastYear:
      // With `now` in 2024 this covers 2023 and ends where 2024 starts, matching the `+ 1` in
      // includes.
      return yearSpan(localYear(now) - 1);
    case ScanDatePreset::year:
      break;
  }
  return yearSpan(year_);
}

size_t qHash(const ScanDates& dates, size_t seed) noexcept {
  return qHashMulti(seed, static_cast<int>(dates.presetKind()), dates.yearValue());
}

}  // namespace tovrin::app
