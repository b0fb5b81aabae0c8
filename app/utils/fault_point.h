// Named points between the steps of a commit (a mark stored, a photo moved, a drive record
// saved, the photo library's deletion) at which a test can stop the process, to show that a
// commit killed at any step loses no photo. Without a hook installed, reaching a point does
// nothing but one atomic load; nothing in the application installs one.
#pragma once

#include <string_view>

namespace tovrin::app::fault {

using Hook = void (*)(std::string_view point);

// Installs `hook` for the whole process (nullptr removes it). Tests only. Thread-safe.
void setHookForTesting(Hook hook);

// Tells the installed hook, if any, that `point` was reached. Thread-safe.
void reach(std::string_view point);

}  // namespace tovrin::app::fault
