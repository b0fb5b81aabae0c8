// The user interface's folders depend one way: startup -> screens -> widgets -> shell ->
// content -> services -> library client -> the kit, theme, utils and the leaves (l10n, platform).
// A file includes headers of its own floor and of the floors below it only; a wrong-way
// include is mended by moving the type down or by an interface the lower floor owns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {
namespace {

namespace fs = std::filesystem;

struct Floor {
  std::string folder;  // as includes name it: "services", "packages/ui_kit"
  int level;
};

// Lowest first. Files directly in app/ (the application's entry) stand on top.
const std::vector<Floor> kFloors = {
    {"platform", 0}, {"l10n", 0},    {"utils", 1}, {"theme", 2},   {"packages/ui_kit", 3}, {"bridge_client", 4},
    {"services", 5}, {"content", 6}, {"shell", 7}, {"widgets", 8}, {"screens", 9},         {"startup", 10},
};
constexpr int kTopLevel = 11;

// The floor of a path relative to app/ (or of an include), if it names one.
std::optional<int> floorOf(const std::string& path) {
  for (const Floor& floor : kFloors) {
    if (path.rfind(floor.folder + "/", 0) == 0) return floor.level;
  }
  if (path.find('/') == std::string::npos) return kTopLevel;
  return std::nullopt;
}

std::vector<std::string> quotedIncludes(const fs::path& file) {
  std::vector<std::string> includes;
  std::ifstream source(file);
  const std::string prefix = "#include \"";
  for (std::string line; std::getline(source, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    includes.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
  }
  return includes;
}

struct Checked {
  int files = 0;
  std::vector<std::string> wrongWay;  // "widgets/a.h includes screens/b.h"
};

// Checks every .h and .cpp under `root`, whose paths are named relative to `root` with
// `namePrefix` before them (platform/ lives beside app/ but is named "platform/...").
void checkTree(const fs::path& root, const std::string& namePrefix, Checked& checked) {
  if (!fs::exists(root)) return;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension();
    if (extension != ".h" && extension != ".cpp") continue;
    const std::string name = namePrefix + fs::relative(entry.path(), root).generic_string();
    const std::optional<int> own = floorOf(name);
    if (!own) continue;
    ++checked.files;
    for (const std::string& included : quotedIncludes(entry.path())) {
      if (included.find('/') == std::string::npos) continue;  // beside the file: its own floor
      const std::optional<int> other = floorOf(included);
      if (other && *other > *own) {
        checked.wrongWay.push_back(name + " includes " + included);
      }
    }
  }
}

Checked checkSources(const fs::path& sourceDir) {
  Checked checked;
  checkTree(sourceDir / "app", "", checked);
  checkTree(sourceDir / "platform", "platform/", checked);
  return checked;
}

TEST(AppLayering, NoFileIncludesAFloorAboveItsOwn) {
  const Checked checked = checkSources(TOVRIN_SOURCE_DIR);
  for (const std::string& arrow : checked.wrongWay) ADD_FAILURE() << arrow;
  EXPECT_GT(checked.files, 500);
}

// The check itself, on a small tree: a wrong-way include is found, the right ways are not.
TEST(AppLayering, FindsAWrongWayIncludeInATree) {
  const fs::path root = fs::temp_directory_path() / ("app_layering_" + std::to_string(getpid()));
  fs::remove_all(root);
  struct File {
    std::string path;
    std::string include;
  };
  const std::vector<File> files = {
      {"app/widgets/badge.h", "screens/review/review_state.h"},             // up: wrong
      {"app/services/trash/trash_api.h", "shell/navigator.h"},              // up: wrong
      {"app/utils/format_count.cpp", "services/settings/preferences.h"},    // up: wrong
      {"app/screens/review/review_state.h", "services/trash/trash_api.h"},  // down
      {"app/shell/navigator.h", "packages/ui_kit/card.h"},                  // down
      {"app/services/trash/trash_library.h", "bridge/records.h"},           // the library's wire
      {"platform/clock.h", "utils/format_count.h"},                         // up: wrong
  };
  for (const File& file : files) {
    fs::create_directories((root / file.path).parent_path());
    std::ofstream(root / file.path) << "#pragma once\n#include \"" << file.include << "\"\n";
  }
  const Checked checked = checkSources(root);
  fs::remove_all(root);

  EXPECT_EQ(checked.files, int(files.size()));
  const std::vector<std::string> expected = {
      "platform/clock.h includes utils/format_count.h",
      "services/trash/trash_api.h includes shell/navigator.h",
      "utils/format_count.cpp includes services/settings/preferences.h",
      "widgets/badge.h includes screens/review/review_state.h",
  };
  std::vector<std::string> found = checked.wrongWay;
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace tovrin
