/*
 * Reduces exact numbers to coarse labels and dates to sortable text. The three range functions
 * walk a table of ascending bounds through labelBelow, rangeLabel picks among them by kind, and
 * scanRate compares a computed rate by itself. The labels are views of string literals, so callers
 * may keep them for as long as the program runs.
 */
#include "services/usage/usage_labels.h"

#include <QString>
#include <array>
#include <cstdio>
#include <utility>

namespace tovrin::app::usage {

namespace {

// Upper bounds paired with their labels, tried in order; the last label takes the rest.
template <size_t N>
std::string_view labelBelow(int64_t value, const std::array<std::pair<int64_t, std::string_view>, N>& bounds,
                            std::string_view rest) {
  // Bounds are exclusive and must ascend, since the first match wins: 50 photos fail 1 and 11,
  // pass 51 and give "11-50". A negative value gets the first label.
  for (const auto& [bound, label] : bounds) {
    if (value < bound) return label;
  }
  return rest;
}

constexpr std::array<std::pair<int64_t, std::string_view>, 11> kPhotoBounds{{
    {1, "0"},
    {11, "1-10"},
    {51, "11-50"},
    {101, "51-100"},
    {501, "101-500"},
    {1'001, "501-1k"},
    {5'001, "1k-5k"},
    {10'001, "5k-10k"},
    {25'001, "10k-25k"},
    {50'001, "25k-50k"},
    {100'001, "50k-100k"},
}};

constexpr std::array<std::pair<int64_t, std::string_view>, 8> kSecondBounds{{
    {10, "<10s"},
    {30, "10-30s"},
    {60, "30-60s"},
    {120, "1-2m"},
    {300, "2-5m"},
    {900, "5-15m"},
    {1'800, "15-30m"},
    {3'600, "30-60m"},
}};

// The units are binary: 100 * 1024 * 1024 is 104,857,600, so exactly that many bytes already count
// as "100-500MB".
constexpr std::array<std::pair<int64_t, std::string_view>, 5> kByteBounds{{
    {104'857'600, "<100MB"},
    {524'288'000, "100-500MB"},
    {1'073'741'824, "0.5-1GB"},
    {5'368'709'120, "1-5GB"},
    {21'474'836'480, "5-20GB"},
}};

}  // namespace

std::string_view photoRange(int64_t photos) { return labelBelow(photos, kPhotoBounds, "100k+"); }

// The division drops the fraction: 29,999 ms become 29 seconds and stay in "10-30s".
std::string_view durationRange(int64_t milliseconds) { return labelBelow(milliseconds / 1000, kSecondBounds, "1h+"); }

std::string_view sizeRange(int64_t bytes) { return labelBelow(bytes, kByteBounds, "20GB+"); }

std::string_view scanRate(int64_t photos, int64_t durationMs) {
  if (durationMs < 1) return "500+";
  // For example, 1,200 photos in 30,000 ms make 40 per second, labelled "10-50".
  const double rate = static_cast<double>(photos) * 1000.0 / static_cast<double>(durationMs);
  if (rate < 10) return "<10";
  if (rate < 50) return "10-50";
  if (rate < 100) return "50-100";
  if (rate < 500) return "100-500";
  return "500+";
}

std::string_view rangeLabel(RangeKind kind, int64_t value) {
  switch (kind) {
    case RangeKind::photos:
      return photoRange(value);
    case RangeKind::duration:
      return durationRange(value);
    case RangeKind::size:
      return sizeRange(value);
  }
  return photoRange(value);
}

std::string dayText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

std::string isoWeek(std::string_view day) {
  const QDate date = QDate::fromString(QString::fromUtf8(day.data(), static_cast<qsizetype>(day.size())),
                                       QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return {};
  int weekYear = 0;
  // The week's year can differ from the calendar year: 2027-01-01 is a Friday and gives
  // "2026-W53".
  const int week = date.weekNumber(&weekYear);
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-W%02d", weekYear, week);
  return text.data();
}

}  // namespace tovrin::app::usage
