/*
 * Prints by explicit length, since a string_view needs no terminating null, and flushes before
 * aborting.
 */
#include "bridge/contract_violation.h"

#include <cstdio>
#include <cstdlib>

namespace tovrin::bridge {

void contract_violation(std::string_view what) {
  std::fprintf(stderr, "tovrin bridge: contract violation: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tovrin::bridge
