// Entry ids of the trash: 12 lower-case hexadecimal digits from the clock and
// a process-wide counter, so that ids made in the same nanosecond differ.
#pragma once

#include <cstdint>
#include <string>

namespace tovrin::trash {

// A new entry id. Thread-safe.
std::string new_entry_id();

// The id for a given clock reading (nanoseconds since the epoch, wrapping)
// and counter value: the low 48 bits of nanos * 0x9e3779b1 + counter.
std::string entry_id_from(uint64_t unix_nanos, uint64_t counter);

// The current time in whole Unix seconds; 0 when the clock reads before 1970.
int64_t unix_seconds_now();

}  // namespace tovrin::trash
