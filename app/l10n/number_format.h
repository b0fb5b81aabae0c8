// Decimal number format of a catalogue entry's locale, for the messages that group counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrin::l10n {

// `value` in the decimal format of `localeName` ("en": "1,234", "de": "1.234"), as UTF-8.
// Thread-safe.
std::string formatDecimal(std::string_view localeName, std::int64_t value);

// `value` in plain decimal digits, no grouping: how every other count of the catalogue is
// written.
std::string plainDigits(std::int64_t value);

}  // namespace tovrin::l10n
