#include "bridge/dispatch.h"

#include <exception>
#include <span>
#include <string>
#include <thread>

#include "bridge/contract_violation.h"
#include "bridge/dispatch_table.h"
#include "bridge/frame_post.h"
#include "bridge/internal_failure.h"
#include "bridge/panic_diag.h"
#include "bridge/reply_frame.h"
#include "bridge/worker_pool.h"
#include "core/storage_condition.h"

namespace tovrin::bridge {
namespace {

// Created by the first dispatch and never torn down: a call may still be
// running when the process exits, and joining it then would hang the exit.
WorkerPool& bridge_worker_pool() {
  static WorkerPool* const pool = new WorkerPool(std::thread::hardware_concurrency());
  return *pool;
}

const ApiFunction& function_or_die(int32_t number, bool synchronous) {
  const ApiFunction* function = find_api_function(number);
  if (function == nullptr) contract_violation("no API function " + std::to_string(number));
  if (function->synchronous != synchronous) {
    contract_violation(std::string(function->name) + " (" + std::to_string(number) +
                       (synchronous ? ") cannot be called synchronously" : ") can only be called synchronously"));
  }
  return *function;
}

// Decodes the arguments of `function`. A used length outside the buffer or
// arguments that do not decode throw: the primary dispatcher ends the process
// then, the synchronous one answers with a failure frame.
BoundCall decode_call(const ApiFunction& function, const OwnedBytes& arguments, int32_t used) {
  if (used < 0 || used > arguments.size()) {
    abort_call("used length " + std::to_string(used) + " outside the capacity " + std::to_string(arguments.size()));
  }
  const std::span<const uint8_t> buffer(arguments.data(), static_cast<size_t>(arguments.size()));
  return decode_arguments(function, buffer, static_cast<size_t>(used));
}

// The reply frame of a call: its own, an error frame when the user's storage
// stopped it, or a failure frame with its failure message.
OwnedBytes run_caught(const BoundCall& call) {
  try {
    return call();
  } catch (const StorageCondition& condition) {
    return text_frame(ReplyAction::error, condition.what());
  } catch (...) {
    return text_frame(ReplyAction::failure, panic_diag::payload_message(std::current_exception()));
  }
}

}  // namespace

void dispatch_primary(int32_t number, int64_t port, OwnedBytes arguments, int32_t used) {
  bridge_worker_pool();
  const ApiFunction& function = function_or_die(number, false);
  BoundCall call;
  try {
    call = decode_call(function, arguments, used);
  } catch (...) {
    contract_violation(panic_diag::payload_message(std::current_exception()));
  }
  arguments = OwnedBytes();
  try {
    bridge_worker_pool().execute([port, call = std::move(call)]() mutable {
      OwnedBytes frame = run_caught(call);
      // The call's arguments (a scan's event sink above all) are released
      // before the reply goes out, so a stream's close frame precedes it.
      call = nullptr;
      post_frame(port, std::move(frame));
    });
  } catch (...) {
    contract_violation("ThreadPool::execute unable to send job into queue.");
  }
}

OwnedBytes dispatch_sync(int32_t number, OwnedBytes arguments, int32_t used) {
  const ApiFunction& function = function_or_die(number, true);
  bridge_worker_pool();
  try {
    const BoundCall call = decode_call(function, arguments, used);
    return call();
  } catch (...) {
    return text_frame(ReplyAction::failure, panic_diag::payload_message(std::current_exception()));
  }
}

}  // namespace tovrin::bridge
