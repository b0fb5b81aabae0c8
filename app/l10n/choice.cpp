/*
 * Picks a case by comparing the whole value first and only then its last dotted part.
 */
#include "l10n/choice.h"

#include <algorithm>

namespace tovrin::l10n {

namespace {

int indexOf(std::string_view value, std::span<const std::string_view> cases) {
  const auto found = std::find(cases.begin(), cases.end(), value);
  return found == cases.end() ? -1 : static_cast<int>(found - cases.begin());
}

}  // namespace

int selectChoice(std::string_view value, std::span<const std::string_view> cases) {
  if (const int exact = indexOf(value, cases); exact >= 0) return exact;
  const auto lastDot = value.rfind('.');
  if (lastDot == std::string_view::npos) return -1;
  // A value ending in "." leaves an empty part here, which matches only an empty case.
  return indexOf(value.substr(lastDot + 1), cases);
}

}  // namespace tovrin::l10n
