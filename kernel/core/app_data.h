// The data root: the per-user folder under which the library keeps its files
// ($XDG_DATA_HOME/tovrin, else ~/.local/share/tovrin), with a once-only override.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace tovrin::app_data {

// The name of the library's data folder under the data root.
inline constexpr const char* kLibraryFolderName = "Tovrin";

// Sets the override when it is not yet set; later calls change nothing.
// Safe from any thread.
void set_app_data_root(const std::filesystem::path& path);

// The override when set, else the default data root; nothing when no home
// folder can be found. Creates nothing.
std::optional<std::filesystem::path> data_root();

// The data root joined with `name`, created with every missing parent. The
// error is the text the calling API function aborts with.
Result<std::filesystem::path, std::string> app_data_dir(const std::string& name);

// The folder the freedesktop home trash lives in ($XDG_DATA_HOME/Trash); nothing without a home.
std::optional<std::filesystem::path> home_trash_dir();

}  // namespace tovrin::app_data
