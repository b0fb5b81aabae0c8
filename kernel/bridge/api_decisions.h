// The user's keep and delete marks: storing one, counting and clearing the
// keep marks. Each call opens its own connection to the index; all abort the
// call (a failure reply) when the index cannot be opened or the statement fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::api {

// Stores `decision` unchanged for the photo (clears it when absent). An id
// that matches no row changes nothing. Aborts with "failed to set decision: <cause>".
void set_decision(int64_t photo_id, const std::optional<std::string>& decision);

// set_decision for every id, in one transaction: all stored or none (one flush
// of the index for a whole batch). Aborts as set_decision does.
void set_decisions(const std::vector<int64_t>& photo_ids, const std::optional<std::string>& decision);

// The number of photos marked "keep". Aborts with "failed to count kept photos: <cause>".
int64_t count_kept_photos();

// Clears every "keep" mark; returns how many rows changed. Aborts with
// "failed to reset kept photos: <cause>".
int64_t reset_kept_photos();

}  // namespace tovrin::api
