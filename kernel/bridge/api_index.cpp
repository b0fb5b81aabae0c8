/*
 * Finds the library's data folder and opens or leases the index database inside it, ending the
 * call on failure. Callers pass the folder in, so one lookup can serve both the index and other
 * paths below it.
 */
#include "bridge/api_index.h"

#include "bridge/internal_failure.h"
#include "core/app_data.h"

namespace tovrin::api {

std::filesystem::path library_data_dir() {
  auto dir = app_data::app_data_dir(app_data::kLibraryFolderName);
  if (!dir.ok()) bridge::abort_call(std::move(dir).error());
  return std::move(dir).value();
}

namespace {

constexpr const char* kIndexName = "index.db";
constexpr const char* kOpenFailed = "failed to open index database";

// Shared by the fresh store and the lease. The result is taken by value so that what it holds can
// be moved out.
template <typename Opened>
auto opened_or_abort(Opened opened) {
  if (!opened.ok()) bridge::abort_call(kOpenFailed, opened.error().display());
  return std::move(opened).value();
}

}  // namespace

Store open_index_store(const std::filesystem::path& data_dir) {
  return opened_or_abort(Store::open(data_dir / kIndexName));
}

Store open_index_store_or_stop(const std::filesystem::path& data_dir) {
  auto opened = Store::open(data_dir / kIndexName);
  // stop_call gets the error object rather than its text, so it can tell storage conditions from
  // other causes.
  if (!opened.ok()) bridge::stop_call(kOpenFailed, opened.error());  // else as opened_or_abort
  return std::move(opened).value();
}

StoreLease lease_index_store(const std::filesystem::path& data_dir) {
  return opened_or_abort(StoreLease::of(data_dir / kIndexName));
}

}  // namespace tovrin::api
