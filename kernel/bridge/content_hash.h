// The content hash of the bridge's wire contract (function numbers, argument
// lists, records). The user interface carries the same number and refuses a
// library built with another; change it whenever that contract changes.
#pragma once

#include <cstdint>

namespace tovrin::bridge {

inline constexpr int32_t kContentHash = 0x4C72E19B;

}  // namespace tovrin::bridge
