// The host's end of "tovrin_app/app_store_receipt": "environment" tells production from test
// installations of a store build. No store installs this program, so the answer is always
// "unknown"; it is still given after the handler has returned, as a store look-up would be.
// Every other method is "not implemented".
#pragma once

#include "platform/method_channel_registry.h"

namespace tovrin::host {

// Installs the handler in `registry`.
void registerAppStoreReceiptChannel(platform::MethodChannelRegistry& registry);

// The handler itself, for tests that watch when it answers.
void handleAppStoreReceiptCall(const platform::MethodCall& call, platform::MethodReply reply);

}  // namespace tovrin::host
