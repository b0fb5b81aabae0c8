// The API functions reachable through the call bridge, by their fixed
// numbers (1 to 14, the alphabetical order of their names).
#pragma once

#include <cstdint>

#include "bridge/call_binding.h"

namespace tovrin::bridge {

struct ApiFunction {
  const char* name;
  // Only reachable through kernel_dispatch_sync (and the only one that is).
  bool synchronous;
  // Decodes the function's arguments and returns the call; a decoding failure throws.
  BoundCall (*bind)(RecordReader& arguments);
};

// The function with `number`, or null when no function has it.
const ApiFunction* find_api_function(int32_t number);

}  // namespace tovrin::bridge
