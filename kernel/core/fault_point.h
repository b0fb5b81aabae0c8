// Named points inside multi-step file operations (trash moves, manifest
// writes) at which tests can stop the process to prove that no step order
// loses a photo. Without a hook installed, reaching a point does nothing.
#pragma once

#include <string_view>

namespace tovrin::fault {

using Hook = void (*)(std::string_view point);

// Installs `hook` for the whole process (nullptr removes it). Tests only.
// Thread-safe.
void set_hook_for_testing(Hook hook);

// Tells the installed hook, if any, that `point` was reached.
void reach(std::string_view point);

}  // namespace tovrin::fault
