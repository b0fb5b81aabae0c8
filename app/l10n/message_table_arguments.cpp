/*
 * Checks loosely typed arguments against a string of kind letters, first by count and then
 * position by position, stopping at the first mismatch.
 */
#include <stdexcept>

#include "l10n/message_table.h"

namespace tovrin::l10n {

void requireArguments(std::string_view key, std::span<const MessageArgument> arguments, std::string_view kinds) {
  bool matches = arguments.size() == kinds.size();
  for (std::size_t i = 0; matches && i < kinds.size(); ++i) {
    // Each letter other than 'i' demands a text: "it" accepts 5, "a" but rejects "a", 5 at index
    // 0.
    matches = (kinds[i] == 'i') == std::holds_alternative<std::int64_t>(arguments[i]);
  }
  if (!matches) throw std::invalid_argument(std::string(key) + " takes the arguments \"" + std::string(kinds) + "\"");
}

}  // namespace tovrin::l10n
