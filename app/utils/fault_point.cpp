/*
 * The whole state is one atomic function pointer, set by tests and read at each point.
 */
#include "utils/fault_point.h"

#include <atomic>

namespace tovrin::app::fault {

namespace {

std::atomic<Hook> installed{nullptr};

}  // namespace

void setHookForTesting(Hook hook) { installed.store(hook, std::memory_order_release); }

void reach(std::string_view point) {
  // Loaded once into a local, so a hook removed between the test and the call cannot become a null
  // call.
  if (const Hook hook = installed.load(std::memory_order_acquire)) hook(point);
}

}  // namespace tovrin::app::fault
