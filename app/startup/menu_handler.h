// The handler of the host's menu channel "tovrin/mac_menu": "openSettings" pushes the route
// "/settings" and "openAbout" the route "/about" on the root navigator, unless the page the
// same item opened before is still on the stack (then the call does nothing), and lets the
// menu open it again once that page has left. Any other method, or a call before the root
// navigator exists, does nothing. Every call is answered with no value. A failed push clears
// the flag and goes to the uncaught-error handler.
//
// UI thread only.
#pragma once

#include "platform/method_channel_registry.h"

namespace tovrin::app {

// Installs the handler on `registry`'s menu channel (the process's by default).
void registerMenuHandler(platform::MethodChannelRegistry& registry = platform::MethodChannelRegistry::instance());

// True while a settings page opened from the menu is on the navigator's stack.
bool menuSettingsOpen();

// True while an about page opened from the menu is on the navigator's stack.
bool menuAboutOpen();

}  // namespace tovrin::app
