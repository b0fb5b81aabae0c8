/*
 * Checks how cached thumbnails are named and where the data folders lie. Expected thumbnail names
 * come from running the b3sum program on the key text, so the hash is compared with a separate
 * implementation. The folder tests change process-wide state: environment variables first, then a
 * root override that takes precedence over them.
 */
#include "core/app_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/thumbnail_cache.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

// Hashes the text by way of a temporary file and the shell. The single fread blocks until end of
// file or 127 bytes, enough for 64 hex digits and a newline. A pipe that cannot be opened, or a
// missing b3sum, gives an empty string.
std::string b3sum_of(const std::string& text) {
  TempDir dir;
  testing::write_file(dir / "key", text);
  std::string command = "b3sum --no-names '" + (dir / "key").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char buffer[128] = {};
  size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  std::string out(buffer, n);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

TEST(ThumbnailName, EqualsB3sumOfTheKeyText) {
  struct Case {
    std::filesystem::path path;
    int64_t size;
    int64_t mtime;
    std::string key;
  };
  // The key joins path, size, time and "v2" with bars. Zero and negative numbers appear in plain
  // decimal, as in "/p/neg.jpg|0|-7|v2".
  const Case cases[] = {
      {"/photos/IMG_0001.JPG", 2048, 1700000000, "/photos/IMG_0001.JPG|2048|1700000000|v2"},
      {"/p/neg.jpg", 0, -7, "/p/neg.jpg|0|-7|v2"},
      {"/p/caf\xC3\xA9 \xFF.jpg", 5, 6, "/p/caf\xC3\xA9 \xEF\xBF\xBD.jpg|5|6|v2"},  // invalid byte -> U+FFFD
  };
  for (const Case& c : cases) {
    const std::string expected = b3sum_of(c.key);
    // Stops at once when the tool gave no digest, since the name comparison would then fail for
    // the wrong reason.
    ASSERT_EQ(expected.size(), 64u) << "b3sum is needed for this test";
    EXPECT_EQ(thumbnail_cache::cache_path_for("/thumbs", c.path, c.size, c.mtime),
              std::filesystem::path("/thumbs") / (expected + ".jpg"))
        << c.key;
  }
}

TEST(ThumbnailName, ChangesWithSizeAndTime) {
  auto base = thumbnail_cache::cache_path_for("/t", "/p/a.jpg", 10, 20);
  EXPECT_EQ(base, thumbnail_cache::cache_path_for("/t", "/p/a.jpg", 10, 20));
  EXPECT_NE(base, thumbnail_cache::cache_path_for("/t", "/p/a.jpg", 11, 20));
  EXPECT_NE(base, thumbnail_cache::cache_path_for("/t", "/p/a.jpg", 10, 21));
}

TEST(AppData, DefaultRootFollowsXdgThenHome) {
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(app_data::data_root(), std::filesystem::path("/xdg/data/tovrin"));
  // A relative XDG_DATA_HOME is ignored, so the root falls back to .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(app_data::data_root(), std::filesystem::path("/home/someone/.local/share/tovrin"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app_data::home_trash_dir(), std::filesystem::path("/home/someone/.local/share/Trash"));
}

void expect_override_set_once_and_folders_created(const TempDir& first, const TempDir& second) {
  app_data::set_app_data_root(first.path());
  // The first override wins and this second call changes nothing.
  app_data::set_app_data_root(second.path());
  EXPECT_EQ(app_data::data_root(), first.path());
  auto dir = app_data::app_data_dir("Tovrin");
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(*dir, first / "Tovrin");
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
  EXPECT_TRUE(app_data::app_data_dir("Tovrin").ok());  // existing folder is fine
  // A regular file cannot have folders below it, so creating blocked/inner"x fails. The quote in
  // the name shows that the message escapes it as \".
  testing::write_file(first / "blocked", "file in the way");
  auto blocked = app_data::app_data_dir("blocked/inner\"x");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), "failed to create app-data directory \"" + first.path().string() +
                                 "/blocked/inner\\\"x\": Not a directory (os error 20)");
}

// The override holds for the rest of the process, so it is set in a child process of its own:
// the tests after this one (the walk's, which skip the data folder under XDG_DATA_HOME) run in
// the same process when the program runs all its tests.
TEST(AppData, OverrideIsSetOnceAndFoldersAreCreated) {
  // This style starts the test program afresh for the child instead of continuing in a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir first, second;
  // Failed checks inside the child do not reach the parent by themselves, so they are passed on as
  // exit code 1.
  EXPECT_EXIT(
      {
        expect_override_set_once_and_folders_created(first, second);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tovrin
