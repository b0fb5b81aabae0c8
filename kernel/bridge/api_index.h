// What the index-based API functions share: the library's data folder and a
// fresh connection to its index database, opened anew by every call so that
// nothing of the store outlives the call.
#pragma once

#include <filesystem>

#include "core/store.h"

namespace tovrin::api {

// The library's data folder "Tovrin" under the data root, created with its
// parents when missing. Aborts the call with the data root's error text.
std::filesystem::path library_data_dir();

// Opens "index.db" in `data_dir`. Aborts the call with
// "failed to open index database: <cause>".
Store open_index_store(const std::filesystem::path& data_dir);

}  // namespace tovrin::api
