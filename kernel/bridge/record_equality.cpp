// Equality of the bridge records (declared in records.h): every field in wire
// order, by one rule for all records.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "bridge/record_codec.h"
#include "bridge/record_fields.h"
#include "bridge/records.h"

namespace tovrin::bridge {
namespace {

// Floating-point fields are equal as numbers (0.0 equals -0.0), and two NaNs
// are equal too: otherwise a record holding a NaN would not equal its own copy.
bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

template <typename T>
bool same_value(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) {
    return same_number(a, b);
  } else if constexpr (IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || same_value(*a, *b));
  } else if constexpr (IsVector<T>::value) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return same_value(x, y); });
  } else if constexpr (WireRecord<T>) {
    return std::apply([&](auto... field) { return (same_value(a.*field, b.*field) && ...); }, wire_fields<T>);
  } else {
    return a == b;
  }
}

}  // namespace

bool ScanOptionsDto::operator==(const ScanOptionsDto& other) const { return same_value(*this, other); }
bool ScanRootDto::operator==(const ScanRootDto& other) const { return same_value(*this, other); }
bool PhotoDto::operator==(const PhotoDto& other) const { return same_value(*this, other); }
bool GroupDto::operator==(const GroupDto& other) const { return same_value(*this, other); }
bool DecodeErrorDetailDto::operator==(const DecodeErrorDetailDto& other) const { return same_value(*this, other); }
bool ScanSummaryDto::operator==(const ScanSummaryDto& other) const { return same_value(*this, other); }
bool ScanProgressDto::operator==(const ScanProgressDto& other) const { return same_value(*this, other); }
bool ScanDoneDto::operator==(const ScanDoneDto& other) const { return same_value(*this, other); }
bool RegroupResultDto::operator==(const RegroupResultDto& other) const { return same_value(*this, other); }
bool TrashEntryDto::operator==(const TrashEntryDto& other) const { return same_value(*this, other); }
bool TrashedPhotoDto::operator==(const TrashedPhotoDto& other) const { return same_value(*this, other); }
bool TrashPhotoOutcomeDto::operator==(const TrashPhotoOutcomeDto& other) const { return same_value(*this, other); }
bool TrashRestoreEntryOutcomeDto::operator==(const TrashRestoreEntryOutcomeDto& other) const {
  return same_value(*this, other);
}

}  // namespace tovrin::bridge
