/*
 * Passes each reached point to one process-wide hook held in an atomic.
 */
#include "core/fault_point.h"

#include <atomic>

namespace tovrin::fault {

namespace {

std::atomic<Hook>& installed_hook() {
  static std::atomic<Hook> hook{nullptr};
  return hook;
}

}  // namespace

void set_hook_for_testing(Hook hook) { installed_hook().store(hook); }

void reach(std::string_view point) {
  // Loaded once, so a concurrent removal cannot turn this into a null call.
  if (Hook hook = installed_hook().load(std::memory_order_relaxed)) hook(point);
}

}  // namespace tovrin::fault
