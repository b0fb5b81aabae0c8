// Plural selection of catalogue messages: which of a message's forms a count takes.
#pragma once

#include <cstdint>
#include <string_view>

namespace tovrin::l10n {

// The forms a plural message can hold: the exact forms "=0", "=1", "=2" and the CLDR
// categories.
enum class PluralForm : std::uint8_t { exactZero, exactOne, exactTwo, zero, one, two, few, many, other };

// A set of forms, one bit per `PluralForm`.
using PluralFormSet = std::uint16_t;
constexpr PluralFormSet formBit(PluralForm form) { return PluralFormSet(1u << static_cast<unsigned>(form)); }

// The CLDR plural category of `count` under the rules of `localeName`'s language ("pt_BR"
// uses the rules of "pt", "zh_Hans" those of "zh"). Thread-safe.
PluralForm pluralCategory(std::string_view localeName, std::int64_t count);

// The form of a message holding `available` (which must contain `other`) that `count` takes:
// 1. exactly 0, 1 or 2 take the "=N" form, else the zero, one or two form, when the message
//    has it;
// 2. otherwise the form of the count's CLDR category; a missing two falls back to few, and
//    every other missing category to other.
// So a text for exactly one ("=1") is never shown for 21 in Russian, while a counted "one"
// form is. Thread-safe.
PluralForm selectPluralForm(std::string_view localeName, std::int64_t count, PluralFormSet available);

}  // namespace tovrin::l10n
