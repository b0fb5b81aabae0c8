// Contract violations of the C entries: calls the library and its caller,
// being built together, never make. No reply can describe them, so they end
// the process.
#pragma once

#include <string_view>

namespace tovrin::bridge {

// Writes "tovrin bridge: contract violation: <what>" to stderr and aborts.
[[noreturn]] void contract_violation(std::string_view what);

}  // namespace tovrin::bridge
