/*
 * Exercises moving photos by rename within one volume and by copying between two. The rule behind
 * the tests is that a move either completes or leaves the source as it was, and never replaces a
 * file at the target. Tests across volumes mount a small second file system inside the temporary
 * folder and are skipped where that is not possible.
 */
#include "core/file_move.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Gives repeatable content: the first bytes are 7, 138 and 18 (269 % 251). The pattern repeats
// every 251 bytes, which does not divide a power-of-two chunk size, so chunks copied twice or in
// the wrong order would show.
std::string photo_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

struct timespec modification_time(const fs::path& path) {
  // Zeroed first, so a failed stat yields time 0 and not garbage.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtim;
}

void set_modification_time(const fs::path& path, struct timespec when) {
  // The first slot is the access time, which UTIME_OMIT leaves alone.
  const struct timespec times[2] = {{0, UTIME_OMIT}, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(RenameNoReplace, NeverReplacesAnExistingFile) {
  TempDir dir;
  write_file(dir / "a.jpg", "photo a");
  write_file(dir / "b.jpg", "photo b");
  // A plain POSIX rename would silently overwrite b.jpg.
  auto moved = rename_no_replace(dir / "a.jpg", dir / "b.jpg");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(dir / "a.jpg"), "photo a");
  EXPECT_EQ(read_file(dir / "b.jpg"), "photo b");
}

TEST(RenameNoReplace, RefusesPathsWithNulBytes) {
  TempDir dir;
  write_file(dir / "a", "photo");
  // The explicit length 2 keeps the NUL in the string. Passed on as a C string, the path would end
  // at "b" and the photo would land under a name nobody asked for.
  auto moved = rename_no_replace(dir / "a", (dir / "b").native() + std::string("\0x", 2));
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind, IoErrorKind::InvalidInput);
  EXPECT_TRUE(fs::exists(dir / "a"));
}

TEST(MoveFile, WithinAVolumeRenames) {
  TempDir dir;
  write_file(dir / "a.jpg", "photo");
  ASSERT_TRUE(trash::move_file(dir / "a.jpg", dir / "b.jpg").ok());
  EXPECT_FALSE(fs::exists(dir / "a.jpg"));
  EXPECT_EQ(read_file(dir / "b.jpg"), "photo");
}

TEST(MoveFile, MissingSourceIsNotFound) {
  TempDir dir;
  auto moved = trash::move_file(dir / "missing.jpg", dir / "b.jpg");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(moved.error().display(), "No such file or directory (os error 2)");
}

TEST(MoveFile, AcrossVolumesKeepsContentModificationTimeAndPermissions) {
  TempDir dir;
  TOVRIN_TMPFS_OR_SKIP(volume, dir / "volume", 8 << 20);
  const std::string bytes = photo_bytes(3 << 20);  // more than one copy chunk
  write_file(dir / "photo.jpg", bytes);
  ::chmod((dir / "photo.jpg").c_str(), 0640);
  // The nanosecond part is not zero, so a copy that keeps whole seconds would be caught.
  set_modification_time(dir / "photo.jpg", {1234567890, 123456789});

  const fs::path target = volume->path() / "photo.jpg";
  ASSERT_TRUE(trash::move_file(dir / "photo.jpg", target).ok());

  EXPECT_FALSE(fs::exists(dir / "photo.jpg"));
  EXPECT_EQ(read_file(target), bytes);
  EXPECT_EQ(modification_time(target).tv_sec, 1234567890);
  EXPECT_EQ(modification_time(target).tv_nsec, 123456789);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

TEST(MoveFile, AcrossVolumesNeverReplacesAnExistingFile) {
  TempDir dir;
  TOVRIN_TMPFS_OR_SKIP(volume, dir / "volume", 1 << 20);
  write_file(dir / "photo.jpg", "mine");
  write_file(volume->path() / "photo.jpg", "theirs");
  auto moved = trash::move_file(dir / "photo.jpg", volume->path() / "photo.jpg");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(dir / "photo.jpg"), "mine");
  EXPECT_EQ(read_file(volume->path() / "photo.jpg"), "theirs");
}

TEST(MoveFile, FullTargetLosesNothing) {
  TempDir dir;
  // The volume holds 64 KiB and the photo has 256 KiB, so space runs out partway through the copy.
  TOVRIN_TMPFS_OR_SKIP(volume, dir / "volume", 64 << 10);
  const std::string bytes = photo_bytes(256 << 10);
  write_file(dir / "photo.jpg", bytes);
  auto moved = trash::move_file(dir / "photo.jpg", volume->path() / "photo.jpg");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().display(), "No space left on device (os error 28)");
  EXPECT_EQ(read_file(dir / "photo.jpg"), bytes);
  // No partial copy may stay behind. Links are not followed, so a dangling one would count as a
  // leftover too.
  EXPECT_FALSE(testing::exists_no_follow(volume->path() / "photo.jpg"));
}

TEST(MoveFile, AcrossVolumesRefusesAFolder) {
  TempDir dir;
  TOVRIN_TMPFS_OR_SKIP(volume, dir / "volume", 1 << 20);
  fs::create_directories(dir / "album");
  auto moved = trash::move_file(dir / "album", volume->path() / "album");
  ASSERT_FALSE(moved.ok());
  // The refusal must leave the folder in place and create nothing at the target.
  EXPECT_TRUE(fs::is_directory(dir / "album"));
  EXPECT_FALSE(testing::exists_no_follow(volume->path() / "album"));
}

}  // namespace
}  // namespace tovrin
