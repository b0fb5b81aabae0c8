/*
 * Ends a call by throwing: an error that is a storage condition goes out as StorageCondition with
 * its code, everything else as an InternalFailure whose text joins message and cause.
 */
#include "bridge/internal_failure.h"

#include "core/io_error.h"
#include "core/os_error.h"
#include "core/storage_condition.h"
#include "core/store.h"

namespace tovrin::bridge {

void abort_call(std::string message, SourceLocation where) { throw InternalFailure(std::move(message), where); }

void abort_call(std::string_view message, std::string_view cause, SourceLocation where) {
  std::string text(message);
  text += ": ";
  text += cause;
  throw InternalFailure(std::move(text), where);
}

void stop_call(std::string_view message, const IoError& cause, SourceLocation where) {
  if (is_storage_condition(cause.os_code)) throw StorageCondition(cause.os_code);
  // Passing `where` on keeps the location of stop_call's caller; the default argument would name
  // this line.
  abort_call(message, cause.describe(), where);
}

void stop_call(std::string_view message, const StoreError& cause, SourceLocation where) {
  if (const int condition = storage_condition_of(cause)) throw StorageCondition(condition);
  abort_call(message, cause.display(), where);
}

}  // namespace tovrin::bridge
