// State that lives as long as the process. The bridge runs its calls on a worker pool that is
// never torn down (joining a call at exit would hang the exit), so a call may still be running
// while the process exits and the static objects are destroyed. What such a call touches is
// made on first use and never destroyed.
#pragma once

namespace tovrin {

// The one `T` of the process, value-initialised at the first call; thread-safe.
template <typename T>
T& process_lifetime() {
  static T* const object = new T();
  return *object;
}

}  // namespace tovrin
