// EXIF dates and the days-from-civil count.
#include "analysis/exif.h"
#include "analysis/text_trim.h"

namespace tovrin::exif {
namespace {

// UTF-8 continuation bytes have the top bits 10, so a position holding one lies inside a
// character. Positions at or past the end count as boundaries.
bool is_char_boundary(std::string_view s, size_t pos) {
  return pos >= s.size() || (static_cast<uint8_t>(s[pos]) & 0xC0) != 0x80;
}

// The decimal number in s[begin, end): an optional "+" (or "-" when allowed),
// then one or more digits and nothing else.
std::optional<int64_t> field_number(std::string_view s, size_t begin, size_t end, bool allow_minus) {
  if (!is_char_boundary(s, begin) || !is_char_boundary(s, end)) return std::nullopt;
  std::string_view field = s.substr(begin, end - begin);
  bool negative = false;
  if (!field.empty() && (field[0] == '+' || (allow_minus && field[0] == '-'))) {
    negative = field[0] == '-';
    field.remove_prefix(1);
  }
  // A sign with no digit after it is no number.
  if (field.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<int64_t> parse_exif_datetime(std::string_view text) {
  const std::string_view s = text::trim_whitespace(text);
  if (s.size() < 19) return std::nullopt;
  // Only the digit positions are read. The bytes between them and anything past the 19th may hold
  // any character, so "2024-03-01T10:20:30" parses like the colon form.
  const auto year = field_number(s, 0, 4, true);
  const auto month = field_number(s, 5, 7, false);
  const auto day = field_number(s, 8, 10, false);
  const auto hour = field_number(s, 11, 13, false);
  const auto minute = field_number(s, 14, 16, false);
  const auto second = field_number(s, 17, 19, false);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  return days_from_civil(static_cast<int32_t>(*year), static_cast<uint32_t>(*month), static_cast<uint32_t>(*day)) *
             86'400 +
         *hour * 3'600 + *minute * 60 + *second;
}

int64_t days_from_civil(int32_t year, uint32_t month, uint32_t day) {
  const int64_t m = month;
  const int64_t y = int64_t(year) - (m < 3 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to round down: y = -1
  // gives era -1 and yoe 399, never a negative yoe.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Years run from March, which puts the leap day last. March gives month 0 and day offset 0,
  // April (153 + 2) / 5 = 31.
  const int64_t doy = (153 * ((m + 9) % 12) + 2) / 5 + int64_t(day) - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 counts as y = 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
  // 719468 = 0.
  return era * 146'097 + doe - 719'468;
}

}  // namespace tovrin::exif
