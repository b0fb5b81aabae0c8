// The enumerations of the settings, stored in the preferences by the value's name. The
// order of each is fixed: RawJpgPreference matches bridge::RawJpgPreferenceDto position by
// position.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace tovrin::app {

enum class AppearanceMode { light, dark, system };
enum class RawJpgPreference { preferRaw, preferJpg, noPreference, keepBoth };
enum class ReviewSortMode { date, potentialSpaceSavings, groupSize, similarity };
enum class TidyReminderCadence { off, weekly, monthly };

// The value names of each enumeration, in declaration order.
template <typename Enumeration>
struct EnumerationNames;
template <>
struct EnumerationNames<AppearanceMode> {
  static constexpr std::array<const char*, 3> names{"light", "dark", "system"};
};
template <>
struct EnumerationNames<RawJpgPreference> {
  static constexpr std::array<const char*, 4> names{"preferRaw", "preferJpg", "noPreference", "keepBoth"};
};
template <>
struct EnumerationNames<ReviewSortMode> {
  static constexpr std::array<const char*, 4> names{"date", "potentialSpaceSavings", "groupSize", "similarity"};
};
template <>
struct EnumerationNames<TidyReminderCadence> {
  static constexpr std::array<const char*, 3> names{"off", "weekly", "monthly"};
};

// The value's name, such as "preferRaw".
template <typename Enumeration>
QString enumerationName(Enumeration value) {
  return QString::fromLatin1(EnumerationNames<Enumeration>::names.at(static_cast<size_t>(value)));
}

// The value named `name` exactly; nullopt for any other text.
template <typename Enumeration>
std::optional<Enumeration> enumerationFromName(QStringView name) {
  const auto& names = EnumerationNames<Enumeration>::names;
  for (size_t i = 0; i < names.size(); ++i) {
    if (name == QLatin1String(names[i])) return static_cast<Enumeration>(i);
  }
  return std::nullopt;
}

}  // namespace tovrin::app
