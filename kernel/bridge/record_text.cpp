/*
 * Builds the display texts: both enumerations go through one helper that looks the value up in a
 * name table, while the scan event is told apart by the variant alternative it holds.
 */
#include "bridge/record_text.h"

#include <array>
#include <string_view>
#include <variant>

#include "bridge/record_fields.h"

namespace tovrin::bridge {
namespace {

// Indexed by the enumerator's value, so the names must stay in that order.
constexpr std::array<std::string_view, WireChoice<RawJpgPreferenceDto>::count> kPreferenceNames{
    "preferRaw", "preferJpg", "noPreference", "keepBoth"};
constexpr std::array<std::string_view, WireChoice<TrashRestoreOutcome>::count> kOutcomeNames{"restored", "gone",
                                                                                             "driveNotConnected"};

// "<Type>.<value>"; a value outside the enumeration shows its index.
template <typename Enum, size_t N>
std::string enum_text(Enum value, const std::array<std::string_view, N>& names) {
  // A negative value becomes a huge index here, so the single test against N rejects it too.
  const auto index = static_cast<size_t>(value);
  // Appended, not concatenated: g++ 12 warns falsely (-Warray-bounds) on moving the
  // temporary that `+` returns.
  std::string text(WireChoice<Enum>::name);
  text += '.';
  if (index < N) return text += names[index];
  // The signed cast keeps the number readable: 7 gives "RawJpgPreferenceDto.7" and -1 ends in
  // ".-1".
  return text += std::to_string(static_cast<int32_t>(value));
}

}  // namespace

std::string to_string(RawJpgPreferenceDto preference) { return enum_text(preference, kPreferenceNames); }

std::string to_string(TrashRestoreOutcome outcome) { return enum_text(outcome, kOutcomeNames); }

std::string to_string(const ScanEventDto& event) {
  if (const auto* progress = std::get_if<ScanProgressDto>(&event)) {
    return "ScanEventDto.progress(phase: " + progress->phase + ", current: " + std::to_string(progress->current) +
           ", total: " + std::to_string(progress->total) + ")";
  }
  // Reached for whatever is not progress, so a third alternative would need its own branch.
  return "ScanEventDto.done(summary: Instance of 'ScanSummaryDto')";
}

}  // namespace tovrin::bridge
