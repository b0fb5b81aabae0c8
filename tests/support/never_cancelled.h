// A cancel check that never cancels, for the runs a test lets finish.
#pragma once

#include "analysis/pipeline.h"

namespace tovrin::testing {

inline const pipeline::CancelFn kNeverCancelled = [] { return false; };

}  // namespace tovrin::testing
