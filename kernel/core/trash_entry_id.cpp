/*
 * Builds short trash entry ids by mixing a nanosecond clock reading with a counter, and supplies
 * the time in seconds. Both clock readers turn a time before 1970 into 0, so a negative count is
 * never cast to unsigned.
 */
#include "core/trash_entry_id.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace tovrin::trash {

namespace {

uint64_t unix_nanos_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  return static_cast<uint64_t>(seconds.count()) * 1'000'000'000u + static_cast<uint64_t>(nanos.count());
}

}  // namespace

std::string entry_id_from(uint64_t unix_nanos, uint64_t counter) {
  // The counter is added after the multiplication, so ids from one clock reading differ by their
  // counters. With nanos 1 and counter 2 the sum is 0x9e3779b3, giving "00009e3779b3".
  const uint64_t mixed = unix_nanos * 0x9e3779b1u + counter;
  // Twelve digits and the closing NUL; the 48-bit mask keeps the number from needing more.
  char digits[13];
  std::snprintf(digits, sizeof digits, "%012llx", static_cast<unsigned long long>(mixed & 0xFFFF'FFFF'FFFFu));
  return digits;
}

std::string new_entry_id() {
  static std::atomic<uint64_t> counter{0};
  const uint64_t nanos = unix_nanos_now();
  return entry_id_from(nanos, counter.fetch_add(1));
}

int64_t unix_seconds_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

}  // namespace tovrin::trash
