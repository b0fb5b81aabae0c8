// Hashes of the bridge records that agree with their equality (records.h):
// every field in wire order, lists by content, a NaN hashing like every other
// NaN and -0.0 like 0.0. std::hash is specialised for every record, so records
// key unordered sets and maps; ScanEventDto is hashed by std::hash of its
// variant, which builds on these.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "bridge/record_codec.h"
#include "bridge/record_fields.h"
#include "bridge/records.h"

namespace tovrin::bridge {

// Mixes `value` into `seed`; the order of the values matters.
inline size_t hash_combine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The hash of one wire value. Pure; callable from any thread.
template <typename T>
size_t value_hash(const T& value) {
  if constexpr (std::is_same_v<T, double>) {
    if (std::isnan(value)) return 0x7ff8000000000000ULL;  // every NaN alike
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsOptional<T>::value) {
    return value ? hash_combine(1, value_hash(*value)) : 0;
  } else if constexpr (IsVector<T>::value) {
    size_t seed = value.size();
    for (const auto& item : value) seed = hash_combine(seed, value_hash(item));
    return seed;
  } else if constexpr (WireRecord<T>) {
    size_t seed = 0;
    std::apply([&](auto... field) { ((seed = hash_combine(seed, value_hash(value.*field))), ...); }, wire_fields<T>);
    return seed;
  } else {
    return std::hash<T>{}(value);
  }
}

}  // namespace tovrin::bridge

template <tovrin::bridge::WireRecord Record>
struct std::hash<Record> {
  size_t operator()(const Record& record) const noexcept { return tovrin::bridge::value_hash(record); }
};
