/*
 * Builds the text at construction, so what() only returns a pointer.
 */
#include "core/storage_condition.h"

#include "core/os_error.h"

namespace tovrin {

StorageCondition::StorageCondition(int os_code) : os_code_(os_code), text_(os_error_text(os_code)) {}

}  // namespace tovrin
