// Setting another data root for the library (a call the desktop user
// interface does not make; hosts that keep data elsewhere do).
#pragma once

#include <string>

namespace tovrin::api {

// Makes `path` the data root. Only the first call in a process has an effect;
// calls made before it used the default root. Never fails. Thread-safe.
void init_app_data_dir(const std::string& path);

}  // namespace tovrin::api
