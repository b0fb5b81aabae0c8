/*
 * Exercises moving files to the desktop trash and back on a real filesystem, checking both the
 * returned paths and what is left on disk. The fixture points the home trash into a temporary
 * folder, and most tests create a photo there, trash it, then pass the returned path to the
 * restore call. That path is the link between the two calls, since the matching .trashinfo is
 * found from it. Tests about other volumes mount a small tmpfs inside the same folder and are
 * skipped where that isn't possible.
 */
#include "core/system_trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/trash_info_file.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin::system_trash {
namespace {

namespace fs = std::filesystem;
using testing::exists_no_follow;
using testing::read_file;
using testing::write_file;

// Every test gets its own home and XDG_DATA_HOME: the user's trash is never touched.
class SystemTrashTest : public ::testing::Test {
 protected:
  fs::path photo(const std::string& relative, const std::string& contents = "pixels") {
    write_file(root_ / relative, contents);
    return root_ / relative;
  }
  // Must stay in step with `data_home_`: the trash is the "Trash" folder directly under
  // XDG_DATA_HOME.
  fs::path home_trash() const { return root_ / "xdg/Trash"; }
  std::string uid() const { return std::to_string(::getuid()); }

  // Has to be declared before the two environment members, because their initialisers build paths
  // from it and members are initialised in declaration order.
  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "xdg").native()};
};

TEST_F(SystemTrashTest, RoundTripThroughTheHomeTrash) {
  const fs::path original = photo("photos/IMG 1.jpg", "photo");
  auto trashed = move_to_system_trash(original);
  ASSERT_TRUE(trashed.ok()) << trashed.error();

  EXPECT_EQ(*trashed, home_trash() / "files/IMG 1.jpg");
  EXPECT_EQ(read_file(*trashed), "photo");
  EXPECT_FALSE(exists_no_follow(original));
  // Read before the restore, which removes the .trashinfo together with the trashed item.
  const auto info = read_file(home_trash() / "info/IMG 1.jpg.trashinfo");
  ASSERT_TRUE(info.has_value());
  const std::string expected_start =
      "[Trash Info]\nPath=" + percent_encode_path((root_ / "photos/IMG 1.jpg").native()) + "\nDeletionDate=";
  EXPECT_TRUE(info->starts_with(expected_start)) << *info;
  // The date has the form YYYY-MM-DDThh:mm:ss, 19 characters, and the closing newline makes 20.
  EXPECT_EQ(info->size(), expected_start.size() + 20) << "date and newline";
  EXPECT_EQ(fs::status(home_trash() / "files").permissions(), fs::perms::owner_all);

  ASSERT_TRUE(restore_from_system_trash(*trashed, std::nullopt, original).ok());
  EXPECT_EQ(read_file(original), "photo");
  EXPECT_FALSE(exists_no_follow(*trashed));
  EXPECT_FALSE(exists_no_follow(home_trash() / "info/IMG 1.jpg.trashinfo"));
}

TEST_F(SystemTrashTest, NameClashesGetNumberedNames) {
  const fs::path first = photo("a/IMG 1.jpg", "first");
  const fs::path second = photo("b/IMG 1.jpg", "second");
  const fs::path third = photo("c/IMG 1.jpg", "third");
  auto one = move_to_system_trash(first);
  auto two = move_to_system_trash(second);
  // Occupies the next number in files/ only. The third move finds "IMG 1.jpg" and "IMG 1.2.jpg"
  // taken and can claim the .trashinfo for number 3, but then meets this file, so it must drop
  // that claim and go on to 4 without overwriting the item.
  write_file(home_trash() / "files/IMG 1.3.jpg", "an item without .trashinfo");
  auto three = move_to_system_trash(third);
  ASSERT_TRUE(one.ok() && two.ok() && three.ok());

  EXPECT_EQ(*one, home_trash() / "files/IMG 1.jpg");
  EXPECT_EQ(*two, home_trash() / "files/IMG 1.2.jpg");
  EXPECT_EQ(*three, home_trash() / "files/IMG 1.4.jpg");
  EXPECT_TRUE(fs::exists(home_trash() / "info/IMG 1.2.jpg.trashinfo"));
  EXPECT_FALSE(fs::exists(home_trash() / "info/IMG 1.3.jpg.trashinfo")) << "reservation given back";
  EXPECT_EQ(read_file(home_trash() / "files/IMG 1.3.jpg"), "an item without .trashinfo");

  ASSERT_TRUE(restore_from_system_trash(*two, std::nullopt, second).ok());
  ASSERT_TRUE(restore_from_system_trash(*one, std::nullopt, first).ok());
  EXPECT_EQ(read_file(first), "first");
  EXPECT_EQ(read_file(second), "second");
}

TEST_F(SystemTrashTest, RestoreFailures) {
  const fs::path original = photo("photos/a.jpg", "old");
  auto trashed = move_to_system_trash(original);
  ASSERT_TRUE(trashed.ok());

  // A new photo now sits at the old path. The restore must refuse, leaving both the new file and
  // the trashed one as they were.
  write_file(original, "new");
  auto occupied = restore_from_system_trash(*trashed, std::nullopt, original);
  ASSERT_FALSE(occupied.ok());
  EXPECT_EQ(occupied.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(original), "new");
  EXPECT_EQ(read_file(*trashed), "old");

  fs::remove(original);
  // With the parent folder gone too, the restore can only succeed by creating it again.
  fs::remove_all(root_ / "photos");
  ASSERT_TRUE(restore_from_system_trash(*trashed, std::nullopt, original).ok()) << "folder recreated";
  EXPECT_EQ(read_file(original), "old");

  // The item was just restored, so it is missing from the trash while its destination is occupied.
  // The missing item is what must be reported, not AlreadyExists.
  auto gone = restore_from_system_trash(*trashed, std::nullopt, original);
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(gone.error().display(), "no longer in the Trash");

  // Neither path has a trash folder that can be reached, which must be told apart from an item
  // missing in a trash that is present.
  for (const fs::path& unplugged : {fs::path("/media/none/.Trash-0/files/a.jpg"), fs::path()}) {
    auto away = restore_from_system_trash(unplugged, std::nullopt, root_ / "x.jpg");
    ASSERT_FALSE(away.ok());
    EXPECT_EQ(away.error().kind, IoErrorKind::NotConnected);
    EXPECT_EQ(away.error().display(), "the drive isn't connected");
  }
}

TEST_F(SystemTrashTest, AGoneItemTakesItsOrphanedInfoAlong) {
  auto trashed = move_to_system_trash(photo("a.jpg"));
  ASSERT_TRUE(trashed.ok());
  // Deletes the item behind the trash's back, leaving its .trashinfo alone. The restore still
  // fails, but clears that leftover.
  fs::remove(*trashed);
  EXPECT_FALSE(restore_from_system_trash(*trashed, std::nullopt, root_ / "a.jpg").ok());
  EXPECT_FALSE(exists_no_follow(home_trash() / "info/a.jpg.trashinfo"));
}

TEST_F(SystemTrashTest, PathsWithoutANameOrWithNulAreRefused) {
  EXPECT_EQ(move_to_system_trash("/").error(), "path has no file name");
  // The explicit length 2 keeps the NUL, where a plain C string would end at it. Cut at the NUL,
  // the path would name the real a.jpg created next, so passing it on to a system call unchecked
  // would trash the wrong file.
  const fs::path with_nul = (root_ / "a.jpg").native() + std::string("\0b", 2);
  photo("a.jpg");
  EXPECT_FALSE(move_to_system_trash(with_nul).ok());
  EXPECT_FALSE(volume_has_system_trash(with_nul));
  EXPECT_TRUE(fs::exists(root_ / "a.jpg"));
}

TEST_F(SystemTrashTest, TrashInfoPathsArePercentEncoded) {
  // Encoding works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9, the space %20 and the
  // percent sign %25, while slashes and ~ _ - . stay as they are.
  EXPECT_EQ(percent_encode_path("/a b/%\xC3\xA9~_-.x"), "/a%20b/%25%C3%A9~_-.x");
}

TEST_F(SystemTrashTest, VolumeTest) {
  EXPECT_TRUE(volume_has_system_trash(photo("a.jpg")));
  EXPECT_FALSE(volume_has_system_trash(root_ / "missing.jpg"));
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 1 << 20);
  write_file(volume->path() / "b.jpg", "x");
  EXPECT_TRUE(volume_has_system_trash(volume->path() / "b.jpg"));
  // b.jpg still exists after the remount, so the answer changes only because the volume can't be
  // written to.
  ASSERT_TRUE(volume->remount_read_only());
  EXPECT_FALSE(volume_has_system_trash(volume->path() / "b.jpg"));
}

TEST_F(SystemTrashTest, OtherVolumesUseATrashAtTheirTop) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 1 << 20);
  write_file(volume->path() / "photos/a.jpg", "a");
  auto trashed = move_to_system_trash(volume->path() / "photos/a.jpg");
  ASSERT_TRUE(trashed.ok()) << trashed.error();
  const fs::path own = volume->path() / (".Trash-" + uid());
  EXPECT_EQ(*trashed, own / "files/a.jpg");
  // On another volume the path is recorded relative to the volume's top, not as an absolute path
  // as in the home trash.
  EXPECT_TRUE(read_file(own / "info/a.jpg.trashinfo")->starts_with("[Trash Info]\nPath=photos/a.jpg\n"));
  EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);

  // A shared .Trash counts only when it is a sticky folder.
  fs::create_directory(volume->path() / ".Trash");
  write_file(volume->path() / "b.jpg", "b");
  // The new .Trash has no sticky bit yet, so the move still falls back to the user's own folder.
  EXPECT_EQ(*move_to_system_trash(volume->path() / "b.jpg"), own / "files/b.jpg");
  ::chmod((volume->path() / ".Trash").c_str(), 01777);
  write_file(volume->path() / "c.jpg", "c");
  // Inside the shared folder each user's items go under a subfolder named by the user id.
  EXPECT_EQ(*move_to_system_trash(volume->path() / "c.jpg"), volume->path() / ".Trash" / uid() / "files/c.jpg");

  // The first photo still comes back from .Trash-uid although later moves use .Trash, as the
  // restore works from the item's path.
  ASSERT_TRUE(restore_from_system_trash(*trashed, std::nullopt, volume->path() / "photos/a.jpg").ok());
  EXPECT_EQ(read_file(volume->path() / "photos/a.jpg"), "a");
}

TEST_F(SystemTrashTest, ALinkedSharedTrashIsNotUsed) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 1 << 20);
  fs::create_directories(volume->path() / "elsewhere");
  ::chmod((volume->path() / "elsewhere").c_str(), 01777);
  // The link's target has the sticky mode a shared trash needs, so being a link is the only ground
  // for passing it over.
  fs::create_directory_symlink(volume->path() / "elsewhere", volume->path() / ".Trash");
  write_file(volume->path() / "a.jpg", "a");
  EXPECT_EQ(*move_to_system_trash(volume->path() / "a.jpg"), volume->path() / (".Trash-" + uid()) / "files/a.jpg");
  EXPECT_TRUE(fs::is_empty(volume->path() / "elsewhere"));
}

}  // namespace
}  // namespace tovrin::system_trash
