// The two dispatchers behind the C entries. Arguments are decoded on the
// calling thread, so the argument buffer never outlives the dispatch.
#pragma once

#include <cstdint>

#include "bridge/owned_bytes.h"

namespace tovrin::bridge {

// Decodes the arguments of asynchronous function `number` from `arguments`
// (which must hold exactly `used` bytes of them), queues the call on the
// bridge's worker pool (created by the first dispatch, one thread per logical
// processor) and returns. The worker posts the call's one reply frame to
// `port`. Contract violations end the process.
void dispatch_primary(int32_t number, int64_t port, OwnedBytes arguments, int32_t used);

// Runs synchronous function `number` (only 13) on the calling thread and
// returns its reply frame; a failure while decoding or running it is answered
// with a failure frame. Another number ends the process.
OwnedBytes dispatch_sync(int32_t number, OwnedBytes arguments, int32_t used);

}  // namespace tovrin::bridge
