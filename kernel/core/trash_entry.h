// One trashed photo as the trash manifest records it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tovrin {

// Where a trashed photo went.
enum class TrashKind {
  tovrin,  // the application trash folder
  system,  // the system Trash of the photo's volume
};

struct TrashEntry {
  std::string id;                       // 12 lower-case hexadecimal digits
  std::filesystem::path original_path;  // where the photo was
  std::filesystem::path trashed_path;   // where it is now (empty: unknown)
  int64_t trashed_at_unix = 0;          // whole Unix seconds; 0 before 1970
  TrashKind kind = TrashKind::tovrin;
  std::optional<std::string> bookmark;  // lower-case hex; only for system entries

  bool operator==(const TrashEntry&) const = default;
};

}  // namespace tovrin
