/*
 * Each function leases the index store of the library's data folder, makes one store call and
 * turns a failed result into an aborted call. The lease is a local variable, so it lasts until the
 * function ends.
 */
#include "bridge/api_decisions.h"

#include "bridge/api_index.h"
#include "bridge/internal_failure.h"

namespace tovrin::api {

void set_decision(int64_t photo_id, const std::optional<std::string>& decision) {
  StoreLease store = lease_index_store(library_data_dir());
  auto done = store->set_decision(photo_id, decision);
  if (!done.ok()) bridge::abort_call("failed to set decision", done.error().display());
}

void set_decisions(const std::vector<int64_t>& photo_ids, const std::optional<std::string>& decision) {
  StoreLease store = lease_index_store(library_data_dir());
  // The whole list goes to the store in one call; a loop over set_decision would take a lease for
  // each id.
  auto done = store->set_decisions(photo_ids, decision);
  if (!done.ok()) bridge::abort_call("failed to set decision", done.error().display());
}

int64_t count_kept_photos() {
  StoreLease store = lease_index_store(library_data_dir());
  auto count = store->count_kept();
  // The value is read next without another check, so this relies on abort_call not returning.
  if (!count.ok()) bridge::abort_call("failed to count kept photos", count.error().display());
  return count.value();
}

int64_t reset_kept_photos() {
  StoreLease store = lease_index_store(library_data_dir());
  auto changed = store->clear_kept_decisions();
  if (!changed.ok()) bridge::abort_call("failed to reset kept photos", changed.error().display());
  return changed.value();
}

}  // namespace tovrin::api
