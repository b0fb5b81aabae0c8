// The date scope of a Photos-library scan: a value the settings store as text
// (`AppSettings::scanDates`) and a test of whether a photo's capture date lies inside it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace tovrin::app {

enum class ScanDatePreset { last30Days, thisYear, lastYear, year, everything };

// Immutable; copies freely. Equal when preset and year are equal.
class ScanDates {
 public:
  // Everything.
  ScanDates() = default;
  static ScanDates preset(ScanDatePreset preset);  // for `year`, use `ScanDates::year`
  static ScanDates year(int year);

  // "everything", "last30Days", "thisYear", "lastYear" give their presets; "year:" followed
  // by a whole number (an optional sign and decimal digits, within int) gives that year.
  // Every other text gives everything: "year:" alone or with anything else after it,
  // another letter case, the empty text. Never fails.
  static ScanDates parse(QStringView text);
  // The text `parse` reads back: "year:2019" for a year.
  QString serialize() const;

  // Whether a photo captured at `captured` (none: the photo has no date) lies in the scope
  // at the time `now`. Everything holds every photo, also one without a date; every other
  // scope holds no photo without a (valid) date. last30Days holds every date from `now` less
  // 2,592,000 seconds on, future dates included. thisYear, lastYear and a year compare the
  // capture date's year in local time with now's local year, or with the value's year.
  bool includes(const std::optional<QDateTime>& captured, const QDateTime& now) const;

  // The instants a scope other than everything holds at `now`, in milliseconds since the
  // epoch: from `fromMs` on and, when bounded, before `untilMs` (last30Days is not: future
  // dates count). A year runs from its local midnight of 1 January to the next. Lets a caller
  // test many dates with one conversion to local time instead of one per date; agrees with
  // `includes` for every valid date. None for everything.
  struct Span {
    qint64 fromMs = 0;
    std::optional<qint64> untilMs;
    bool holds(qint64 ms) const { return ms >= fromMs && (!untilMs || ms < *untilMs); }
  };
  std::optional<Span> span(const QDateTime& now) const;

  ScanDatePreset presetKind() const { return preset_; }
  // The year of a `year` value; 0 for the other presets.
  int yearValue() const { return year_; }

  bool operator==(const ScanDates&) const = default;

 private:
  ScanDates(ScanDatePreset preset, int year) : preset_(preset), year_(year) {}

  ScanDatePreset preset_ = ScanDatePreset::everything;
  int year_ = 0;
};

// Agrees with ==: combines preset and year.
size_t qHash(const ScanDates& dates, size_t seed = 0) noexcept;

}  // namespace tovrin::app
