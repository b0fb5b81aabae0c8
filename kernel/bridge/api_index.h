// What the index-based API functions share: the library's data folder and a
// connection to its index database: a fresh one for the long calls (a scan, a
// regrouping), a leased one, kept open from call to call, for the short ones
// that read or store a few values.
#pragma once

#include <filesystem>

#include "core/store.h"
#include "core/store_lease.h"

namespace tovrin::api {

// The library's data folder "Tovrin" under the data root, created with its
// parents when missing. Aborts the call with the data root's error text.
std::filesystem::path library_data_dir();

// Opens "index.db" in `data_dir`. Aborts the call with
// "failed to open index database: <cause>".
Store open_index_store(const std::filesystem::path& data_dir);

// open_index_store for a call that declares an error: a storage condition
// (a full disk, a read-only file system, a refused permission) stops the call
// with a StorageCondition instead (bridge::stop_call).
Store open_index_store_or_stop(const std::filesystem::path& data_dir);

// StoreLease::of("index.db" in `data_dir`). Aborts the call as open_index_store.
StoreLease lease_index_store(const std::filesystem::path& data_dir);

}  // namespace tovrin::api
