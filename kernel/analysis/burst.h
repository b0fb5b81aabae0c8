// Burst detection: shots taken in quick succession with consecutive file numbers.
#pragma once

#include <cstddef>
#include <span>

#include "analysis/records.h"

namespace tovrin::pipeline {

// True when there are at least 2 members, every member has a capture time and
// a file-name number, and, ordered by capture time (stably), neighbours are at
// most 3 seconds apart and their file numbers differ by at most 1.
// `members` are valid indexes into `photos`. Pure; thread-safe.
bool classify_burst(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members);

}  // namespace tovrin::pipeline
