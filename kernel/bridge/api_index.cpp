#include "bridge/api_index.h"

#include "bridge/internal_failure.h"
#include "core/app_data.h"

namespace tovrin::api {

std::filesystem::path library_data_dir() {
  auto dir = app_data::app_data_dir(app_data::kLibraryFolderName);
  if (!dir.ok()) bridge::abort_call(std::move(dir).error());
  return std::move(dir).value();
}

Store open_index_store(const std::filesystem::path& data_dir) {
  auto store = Store::open(data_dir / "index.db");
  if (!store.ok()) bridge::abort_call("failed to open index database", store.error().display());
  return std::move(store).value();
}

}  // namespace tovrin::api
