/*
 * One photo is reached by its real path, a hard link, a file symlink and a symlinked directory,
 * and repeated_files must flag each of those paths but the first, while a separate file with equal
 * bytes and unreadable paths stay unflagged.
 */
#include "analysis/file_identity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tovrin::pipeline {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(RepeatedFiles, EveryOtherPathOfOneFileIsARepeat) {
  TempDir dir;
  write_file(dir / "photos" / "a.jpg", "a");
  write_file(dir / "photos" / "b.jpg", "a");  // same bytes, another file
  ASSERT_EQ(::link((dir / "photos" / "a.jpg").c_str(), (dir / "hard.jpg").c_str()), 0);
  std::filesystem::create_symlink(dir / "photos" / "a.jpg", dir / "soft.jpg");
  std::filesystem::create_directory_symlink(dir / "photos", dir / "linked");
  const std::vector<std::filesystem::path> paths = {
      dir / "linked" / "a.jpg",    // the first place of a.jpg
      dir / "photos" / "b.jpg",    //
      dir / "photos" / "a.jpg",    // the real path
      dir / "missing.jpg",         // unreadable: never a repeat
      dir / "hard.jpg",            //
      dir / "missing.jpg",         //
      dir / "soft.jpg",            //
      dir / "photos" / "./b.jpg",  //
  };
  // Flags line up with the input by position. Index 5 repeats index 3 word for word yet stays
  // false, because a missing file has no identity to compare.
  EXPECT_EQ(repeated_files(paths), (std::vector<bool>{false, false, true, false, true, false, true, true}));
  EXPECT_TRUE(repeated_files({}).empty());
}

}  // namespace
}  // namespace tovrin::pipeline
