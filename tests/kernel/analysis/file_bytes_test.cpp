#include "analysis/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ReadWhole, ReadsUpToTheCapAndRefusesMore) {
  TempDir dir;
  testing::write_file(dir / "f", "0123456789");
  for (uint64_t cap : {10u, 1000u}) {
    auto read = file_bytes::read_whole(dir / "f", cap);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(as_text(*read), "0123456789");
  }
  auto over = file_bytes::read_whole(dir / "f", 9);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "file is larger than the 9 bytes that are read whole");
  testing::write_file(dir / "empty", "");
  EXPECT_TRUE(file_bytes::read_whole(dir / "empty", 9)->empty());
}

// A photo's bytes are held through its whole decode: a file of the size found
// takes a buffer of its size, not one grown for a longer file.
TEST(ReadWhole, HoldsNoRoomBeyondAFileOfTheSizeFound) {
  TempDir dir;
  for (const size_t size : {size_t(1), size_t(4096), size_t(70000), size_t(1) << 20}) {
    testing::write_file(dir / "f", std::string(size, 'x'));
    auto read = file_bytes::read_whole(dir / "f", 1 << 30);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->size(), size);
    EXPECT_EQ(read->capacity(), size);
  }
}

// Files whose size the system reports as 0 (proc files, some FUSE mounts) are
// read to their end all the same, within the cap.
TEST(ReadWhole, FilesLargerThanTheirReportedSize) {
  std::ifstream in("/proc/self/maps");
  const std::string expected_start(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(expected_start.size(), 100u);
  auto read = file_bytes::read_whole("/proc/self/maps", 1 << 30);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_GT(read->size(), 100u);
  EXPECT_EQ(as_text(*read).substr(0, 40), expected_start.substr(0, 40));
  auto capped = file_bytes::read_whole("/proc/self/maps", 50);
  ASSERT_FALSE(capped.ok());
  EXPECT_EQ(capped.error(), "file is larger than the 50 bytes that are read whole");
}

TEST(ReadWhole, ErrorsAreTheSystemsTexts) {
  TempDir dir;
  EXPECT_EQ(file_bytes::read_whole(dir / "gone", 10).error(), "No such file or directory (os error 2)");
  EXPECT_EQ(file_bytes::read_whole(dir.path(), 10).error(), "Is a directory (os error 21)");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(file_bytes::read_whole(dir / "pipe", 10).error(), "not a regular file");
  EXPECT_EQ(file_bytes::open_regular(dir / "pipe").error(), "not a regular file");
}

}  // namespace
}  // namespace tovrin
