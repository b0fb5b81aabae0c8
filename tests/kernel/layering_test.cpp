// The library's folders depend one way: bridge -> analysis -> core. A file
// includes headers of its own folder and of the folders below it only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace tovrin {
namespace {

const std::map<std::string, int> kLayer = {{"core", 0}, {"analysis", 1}, {"bridge", 2}};

TEST(Layering, NoFolderIncludesAFolderAboveIt) {
  const std::filesystem::path kernel = std::filesystem::path(TOVRIN_SOURCE_DIR) / "kernel";
  int files = 0;
  for (const auto& [folder, layer] : kLayer) {
    for (const auto& entry : std::filesystem::directory_iterator(kernel / folder)) {
      const std::string extension = entry.path().extension();
      if (extension != ".h" && extension != ".cpp") continue;
      ++files;
      std::ifstream source(entry.path());
      for (std::string line; std::getline(source, line);) {
        const std::string prefix = "#include \"";
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string included = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
        const auto other = kLayer.find(included.substr(0, included.find('/')));
        if (other == kLayer.end()) continue;
        EXPECT_LE(other->second, layer) << entry.path().filename() << " includes " << included;
      }
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace tovrin
