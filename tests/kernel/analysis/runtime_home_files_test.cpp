// Its own program: the network must not be loaded before HOME points at the
// test's folder, and the runtime's environment is made once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/embedding.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// Every path below `root`, relative to it.
std::vector<std::string> files_below(const std::filesystem::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    found.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  return found;
}

// Loading the network and running it writes nothing into the user's home:
// the inference runtime's telemetry (a device id and an event database under
// ~/.cache/Microsoft) stays off, whatever the environment said about it.
TEST(InferenceRuntime, LeavesTheHomeFolderUntouched) {
  testing::TempDir home;
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CACHE_HOME");
  ::unsetenv("ORT_DISABLE_TELEMETRY");

  const std::shared_ptr<embedding::Network> network = embedding::model();
  ASSERT_NE(network, nullptr);
  const std::vector<float> input(3 * size_t(embedding::INPUT_SIDE) * embedding::INPUT_SIDE, 0.5f);
  ASSERT_TRUE(embedding::run_network(*network, input).has_value());

  EXPECT_EQ(files_below(home.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tovrin
