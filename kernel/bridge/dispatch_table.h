// The API functions reachable through the call bridge, by their fixed
// numbers (function_numbers.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bridge/call_binding.h"
#include "bridge/function_numbers.h"

namespace tovrin::bridge {

struct ApiFunction {
  FunctionNumber number;
  const char* name;
  // Only reachable through kernel_dispatch_sync (and the only one that is).
  bool synchronous;
  // Decodes the function's arguments and returns the call; a decoding failure throws.
  BoundCall (*bind)(RecordReader& arguments);
};

// The function with `number`, or null when no function has it.
const ApiFunction* find_api_function(int32_t number);

// Decodes the arguments of `function` from `buffer` (the whole argument
// buffer, so a read may run past the used length but never past its end) and
// returns the bound call. Throws InternalFailure when they do not decode (the
// codec's RecordFormatError becomes one here) or do not take exactly `used`
// bytes. Both dispatchers decode through this.
BoundCall decode_arguments(const ApiFunction& function, std::span<const uint8_t> buffer, size_t used);

}  // namespace tovrin::bridge
