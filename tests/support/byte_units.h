// Byte counts the tests write sizes in.
#pragma once

#include <cstdint>

namespace tovrin::testing {

inline constexpr std::int64_t kMiB = 1024 * 1024;

}  // namespace tovrin::testing
