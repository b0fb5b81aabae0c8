// Every message of the catalogue by key, callable with loosely typed arguments: for tools and
// tests that walk the whole catalogue (the screens call the typed members).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tovrin {
class AppLocalizations;
}

namespace tovrin::l10n {

// A text argument or a whole-number argument.
using MessageArgument = std::variant<std::int64_t, std::string>;

struct MessageEntry {
  std::string_view key;
  // One letter per argument in order: 'i' for a whole number, 't' for a text.
  std::string_view argumentKinds;
  // Calls the member on `catalogue`; throws std::invalid_argument when the arguments do not
  // match `argumentKinds`.
  std::string (*format)(const AppLocalizations& catalogue, std::span<const MessageArgument> arguments);
};

// Every message, in schema order. Static storage; thread-safe.
std::span<const MessageEntry> messageTable();

// Throws std::invalid_argument unless `arguments` has exactly the kinds `kinds` spells.
void requireArguments(std::string_view key, std::span<const MessageArgument> arguments, std::string_view kinds);

}  // namespace tovrin::l10n
