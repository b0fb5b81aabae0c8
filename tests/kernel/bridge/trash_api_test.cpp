/*
 * Runs the trash calls on real files: photos are written to a temporary folder, moved to the
 * application trash or the system Trash, and then listed, restored, removed or deleted for good.
 * The entry id that trashing returns is what leads to the later restore or removal. Beside the
 * files, the tests follow the user's delete mark in the index database, which a restore clears or
 * keeps depending on its outcome. Expected problems come back as results, while others surface as
 * an InternalFailure whose text is compared. Rows and marks have to be stored before the call that
 * is meant to see them.
 */
#include "bridge/trash_api.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "bridge/internal_failure.h"
#include "core/file_version.h"
#include "core/store.h"
#include "core/thumbnail_cache.h"
#include "kernel/core/fault_kill.h"
#include "kernel/core/trash_test_support.h"
#include "support/temp_dir.h"

namespace tovrin::api {
namespace {

namespace fs = std::filesystem;
using bridge::TrashRestoreOutcome;
using testing::read_file;
using testing::write_file;

// The data root follows XDG_DATA_HOME, which every test points at its own
// folder: the user's data folder and trash are never touched.
class TrashApiTest : public ::testing::Test {
 protected:
  // The default contents are six bytes long; the change tests below rely on that when they write
  // "PIXELS" over them and keep the size.
  fs::path photo(const std::string& name, const std::string& contents = "pixels") {
    write_file(root_ / "photos" / name, contents);
    return root_ / "photos" / name;
  }
  // Has to name the folder the library derives from XDG_DATA_HOME, or the tests would look at a
  // different index and trash than the calls use. It only builds the path and creates nothing.
  fs::path data_dir() const { return root_ / "xdg/tovrin/Tovrin"; }

  // Gives the photo a row with nothing but its path and puts the delete mark on it. The folder is
  // made first because no library call may have run yet. The store is local, so it is closed again
  // before the call under test.
  int64_t mark_for_deletion(const fs::path& path) {
    fs::create_directories(data_dir());
    auto store = Store::open(data_dir() / "index.db");
    EXPECT_TRUE(store.ok());
    auto id = Store::upsert_photo_on(store->connection(), PhotoUpsert{.path = path.native()});
    EXPECT_TRUE(id.ok());
    EXPECT_TRUE(store->set_decision(*id, "delete").ok());
    return *id;
  }
  // An empty answer means that the row has no mark. A missing row answers the same but also fails
  // the test, so the two cannot be confused.
  std::optional<std::string> decision_of(const fs::path& path) {
    auto store = Store::open(data_dir() / "index.db");
    auto rows = store->all_photos();
    for (const PhotoRow& row : rows.value()) {
      if (row.path == path.native()) return row.user_decision;
    }
    ADD_FAILURE() << "no row for " << path;
    return std::nullopt;
  }
  // Turns a thrown InternalFailure into its text. A call that throws nothing gives "no failure",
  // which matches none of the expected texts; an exception of another type passes through to the
  // test framework.
  std::string failure_of(const std::function<void()>& call) {
    try {
      call();
    } catch (const InternalFailure& failure) {
      return failure.message();
    }
    return "no failure";
  }

  // Must stay the first member: members are initialised in the order of their declaration, and the
  // two below build their values from its path.
  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "xdg").native()};
};

// Other tests use this effect and call the listing just to have the trash folder made.
TEST_F(TrashApiTest, ListingAnEmptyTrashMakesItsFolder) {
  EXPECT_TRUE(list_trash().empty());
  EXPECT_TRUE(fs::is_directory(data_dir() / "trash"));
}

// The trash maintenance starts with the listing, which sweeps what
// interrupted manifest writes left (stale_temporaries_test has the rules):
// however fresh, as no manifest writer is at work while it holds the lock.
TEST_F(TrashApiTest, ListingRemovesStaleTemporaryManifests) {
  const fs::path stale = data_dir() / "trash" / ".manifest.json.tmp-7-0";
  const fs::path fresh = data_dir() / "trash" / ".manifest.json.tmp-7-1";
  write_file(stale);
  write_file(fresh);
  // Only the first file is set back, by 25 hours. The second keeps the present time, so its
  // removal shows that age does not matter here.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(25));
  EXPECT_TRUE(list_trash().empty());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(TrashApiTest, TrashedPhotosAreListedWithTheirThumbnailWhileItFits) {
  const fs::path analysed = photo("analysed.jpg", "analysed photo");
  const fs::path empty_thumb = photo("empty_thumb.jpg");
  const fs::path never = photo("never.jpg");
  // The cache path depends on the photo's path, size and modification second, so it can only be
  // worked out while the file is still in its original place.
  auto thumbnail_for = [&](const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return thumbnail_cache::cache_path_for(data_dir() / "thumbnails", path, st.st_size, st.st_mtim.tv_sec);
  };
  // Kept now for the comparison below: once the photo is trashed, the stat in the lambda would
  // find no file.
  const fs::path analysed_thumbnail = thumbnail_for(analysed);
  write_file(thumbnail_for(analysed), "jpeg");
  // A thumbnail file that exists but has no bytes must be treated like none at all.
  write_file(thumbnail_for(empty_thumb), "");

  auto a = trash_photo(analysed, false, false);
  auto b = trash_photo(empty_thumb, false, false);
  auto c = trash_photo(never, false, false);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  EXPECT_FALSE(a->inSystemTrash);
  EXPECT_FALSE(a->systemTrashError.has_value());

  auto listed = list_trash();
  ASSERT_EQ(listed.size(), 3u);
  // Entries are listed in the order they were trashed, which the fixed indexes below depend on.
  EXPECT_EQ(listed[0].id, a->entryId);
  EXPECT_EQ(listed[0].originalPath, analysed.native());
  // The entry id in front of the file name lets photos of the same name lie in one trash folder.
  EXPECT_EQ(listed[0].trashedPath, (data_dir() / "trash" / (a->entryId + "_analysed.jpg")).native());
  EXPECT_GT(listed[0].trashedAtUnix, 0);
  EXPECT_FALSE(listed[0].inSystemTrash);
  EXPECT_EQ(listed[0].thumbnailPath, analysed_thumbnail.native()) << "size and time survive the move";
  EXPECT_EQ(listed[1].thumbnailPath, std::nullopt) << "empty thumbnail file";
  EXPECT_EQ(listed[2].thumbnailPath, std::nullopt) << "never analysed";

  fs::remove(listed[0].trashedPath);
  // The entry itself is still listed first; only its thumbnail is withheld once the trashed file
  // is gone.
  EXPECT_EQ(list_trash()[0].thumbnailPath, std::nullopt) << "trashed file deleted by hand";
}

// These errors are returned, not thrown, and a refused photo must leave no entry behind.
TEST_F(TrashApiTest, TrashingErrorsAreDeclaredTexts) {
  auto root = trash_photo("/", false, false);
  ASSERT_FALSE(root.ok());
  EXPECT_EQ(root.error(), "path has no file name");
  auto missing = trash_photo((root_ / "missing.jpg").native(), false, false);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  EXPECT_TRUE(list_trash().empty());
}

TEST_F(TrashApiTest, PreferringTheSystemTrashUsesIt) {
  auto trashed = trash_photo(photo("a.jpg"), true, false);
  ASSERT_TRUE(trashed.ok()) << trashed.error();
  EXPECT_TRUE(trashed->inSystemTrash);
  EXPECT_FALSE(trashed->systemTrashError.has_value());
  auto listed = list_trash();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].inSystemTrash);
  // In the system Trash the file keeps its plain name, without the entry id in front, and lies in
  // the Trash folder below XDG_DATA_HOME.
  EXPECT_EQ(listed[0].trashedPath, (root_ / "xdg/Trash/files/a.jpg").native());
}

TEST_F(TrashApiTest, RestoreOutcomesAndTheDeleteMark) {
  const fs::path restored_photo = photo("restored.jpg");
  const fs::path gone_photo = photo("gone.jpg");
  mark_for_deletion(restored_photo);
  mark_for_deletion(gone_photo);
  auto restored = trash_photo(restored_photo, false, false);
  // This one goes to the system Trash so that its file can be deleted behind the library's back
  // further down.
  auto gone = trash_photo(gone_photo, true, false);
  ASSERT_TRUE(restored.ok() && gone.ok());

  // An id without an entry counts as already restored rather than as an error, and it must not
  // touch the marks of other photos.
  EXPECT_EQ(restore_from_trash("ffffffffffff"), TrashRestoreOutcome::restored) << "unknown id";
  EXPECT_EQ(decision_of(restored_photo), "delete");

  EXPECT_EQ(restore_from_trash(restored->entryId), TrashRestoreOutcome::restored);
  EXPECT_EQ(read_file(restored_photo), "pixels");
  EXPECT_EQ(decision_of(restored_photo), std::nullopt);

  fs::remove(root_ / "xdg/Trash/files/gone.jpg");  // the user emptied the Trash
  // With the file gone for good there is nothing to wait for, so the entry and the mark are both
  // dropped, unlike with a missing drive.
  EXPECT_EQ(restore_from_trash(gone->entryId), TrashRestoreOutcome::gone);
  EXPECT_EQ(decision_of(gone_photo), std::nullopt);
  EXPECT_TRUE(list_trash().empty());
}

TEST_F(TrashApiTest, ABatchRestoreAnswersAsSingleRestoresDoAndClearsTheMarksOfWhatCameBack) {
  const fs::path restored_photo = photo("restored.jpg");
  const fs::path gone_photo = photo("gone.jpg");
  const fs::path blocked_photo = photo("blocked.jpg");
  for (const fs::path& path : {restored_photo, gone_photo, blocked_photo}) mark_for_deletion(path);
  auto restored = trash_photo(restored_photo, false, false);
  auto gone = trash_photo(gone_photo, true, false);
  auto blocked = trash_photo(blocked_photo, false, false);
  ASSERT_TRUE(restored.ok() && gone.ok() && blocked.ok());
  fs::remove(root_ / "xdg/Trash/files/gone.jpg");  // the user emptied the Trash
  write_file(blocked_photo, "another photo");

  using Outcome = bridge::TrashRestoreEntryOutcomeDto;
  // One outcome for each id, in the order of the ids: either a restore outcome or an error text.
  // The third fails and the fourth is still answered, so one blocked photo does not stop the
  // batch.
  const std::vector<Outcome> expected{{TrashRestoreOutcome::restored, std::nullopt},
                                      {TrashRestoreOutcome::gone, std::nullopt},
                                      {std::nullopt, "a file is already at the original location"},
                                      {TrashRestoreOutcome::restored, std::nullopt}};
  EXPECT_EQ(restore_entries_from_trash({restored->entryId, gone->entryId, blocked->entryId, "ffffffffffff"}), expected);
  EXPECT_EQ(read_file(restored_photo), "pixels");
  EXPECT_EQ(decision_of(restored_photo), std::nullopt);
  EXPECT_EQ(decision_of(gone_photo), std::nullopt);
  // A mark is cleared only when its entry leaves the trash; the blocked photo keeps both.
  EXPECT_EQ(decision_of(blocked_photo), "delete") << "still in the trash";
  const auto left = list_trash();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, blocked->entryId);
}

// A batch restore moves every photo back before its one manifest write: killed
// in between, each photo is back in place, whole, its entry still listed (the
// trash maintenance takes such entries out) and its mark still stored.
TEST_F(TrashApiTest, ABatchRestoreKilledBetweenItsMovesAndItsSaveLosesNothing) {
  std::vector<fs::path> photos;
  std::vector<std::string> ids;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    photos.push_back(photo(name, std::string("pixels of ") + name));
    mark_for_deletion(photos.back());
  }
  for (const auto& outcome : trash_photos({photos[0], photos[1], photos[2]}, false, false)) {
    ASSERT_TRUE(outcome.trashed.has_value());
    ids.push_back(outcome.trashed->entryId);
  }
  // Asserted because a restore that ran to its end would have cleared the marks and the entries,
  // and the checks below would then fail for a misleading reason.
  ASSERT_TRUE(testing::killed_at([&] { (void)restore_entries_from_trash(ids); }, "trash.restored_before_save", 0));
  for (const fs::path& path : photos) {
    EXPECT_EQ(read_file(path), "pixels of " + path.filename().string()) << path;
    EXPECT_EQ(decision_of(path), "delete") << path;
  }
  // The moves were done but the manifest was not yet saved, so all three entries still show.
  EXPECT_EQ(list_trash().size(), photos.size());
}

TEST_F(TrashApiTest, AnUnmountedDriveKeepsTheEntryAndTheMark) {
  const fs::path original = photo("away.jpg");
  mark_for_deletion(original);
  auto trashed = trash_photo(original, true, false);
  ASSERT_TRUE(trashed.ok());
  // The Trash folder vanishes as it does when its drive is unplugged.
  fs::rename(root_ / "xdg/Trash", root_ / "unplugged");
  // Here the whole Trash folder is missing, not just the file in it. That is the difference
  // between this outcome and gone: the photo may come back with its drive, so nothing is
  // forgotten.
  EXPECT_EQ(restore_from_trash(trashed->entryId), TrashRestoreOutcome::driveNotConnected);
  EXPECT_EQ(decision_of(original), "delete");
  EXPECT_EQ(list_trash().size(), 1u);
}

TEST_F(TrashApiTest, AnOccupiedOriginalPlaceAbortsTheRestore) {
  const fs::path original = photo("a.jpg");
  auto trashed = trash_photo(original, false, false);
  ASSERT_TRUE(trashed.ok());
  write_file(original, "another photo");
  // The single restore throws where the batch restore returns the same reason as the error text of
  // that entry.
  EXPECT_EQ(failure_of([&] { restore_from_trash(trashed->entryId); }),
            "failed to restore from trash: AlreadyExists: a file is already at the original location");
  EXPECT_EQ(list_trash().size(), 1u);
}

TEST_F(TrashApiTest, RemovingAndEmpting) {
  auto a = trash_photo(photo("a.jpg"), false, false);
  auto b = trash_photo(photo("b.jpg"), false, false);
  ASSERT_TRUE(a.ok() && b.ok());
  // The unknown id is passed over without an error, and the known one beside it is still removed.
  remove_trash_entries({a->entryId, "unknown"});
  auto listed = list_trash();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, b->entryId);
  empty_trash();
  EXPECT_TRUE(list_trash().empty());
  // The earlier listing is a copy, so it still has the path after the trash was emptied; the file
  // itself must be deleted, not just its entry.
  EXPECT_FALSE(fs::exists(listed[0].trashedPath));
}

TEST_F(TrashApiTest, AnUnusableTrashFolderAbortsEveryTrashCall) {
  // A plain file under the folder's name makes opening the trash fail in each call below.
  write_file(data_dir() / "trash", "a file where the folder belongs");
  EXPECT_EQ(failure_of([] { list_trash(); }), "failed to open trash dir: Other: Not a directory (os error 20)");
  // The exact text is pinned once above, so from here on it is enough that the other calls fail in
  // the same way as the listing.
  EXPECT_EQ(failure_of([] { empty_trash(); }), failure_of([] { list_trash(); }));
  // Even an empty list of ids opens the trash folder first and so meets the failure.
  EXPECT_EQ(failure_of([] { remove_trash_entries({}); }), failure_of([] { list_trash(); }));
  EXPECT_EQ(failure_of([] { restore_from_trash("x"); }), failure_of([] { list_trash(); }));
  EXPECT_EQ(failure_of([] { restore_entries_from_trash({"x"}); }), failure_of([] { list_trash(); }));
  // The text for trash_photo also names the call, so its parts are searched for instead of
  // comparing the whole.
  const std::string guarded = failure_of([&] { (void)trash_photo(photo("a.jpg"), false, false); });
  EXPECT_NE(guarded.find("`trash_photo`"), std::string::npos) << guarded;
  EXPECT_NE(guarded.find("failed to open trash dir: "), std::string::npos) << guarded;
}

TEST_F(TrashApiTest, PermanentDeletionRefusesPhotosOnTheTrashVolume) {
  const fs::path original = photo("a.jpg");
  const std::string refusal = "on the same drive as the trash: move it to the trash instead";
  // The drive has to be determined without the trash folder, and asking must not create it.
  auto before = permanently_delete_off_drive_photo(original);  // the trash folder does not exist yet
  ASSERT_FALSE(before.ok());
  EXPECT_EQ(before.error(), refusal);
  EXPECT_FALSE(fs::exists(data_dir() / "trash"));
  // Makes the trash folder, so the second attempt takes the case where it exists.
  list_trash();
  auto same_volume = permanently_delete_off_drive_photo(original);
  ASSERT_FALSE(same_volume.ok());
  EXPECT_EQ(same_volume.error(), refusal);
  EXPECT_EQ(read_file(original), "pixels");
}

TEST_F(TrashApiTest, PermanentDeletionOfAPhotoOnAnotherDrive) {
  // A file system of 1 << 20 bytes (1 MiB) mounted inside the test's folder stands for the other
  // drive: what counts is the volume, not the path. The photo has no row in the index, so no
  // change since a scan can be found.
  TOVRIN_TMPFS_OR_SKIP(drive, root_ / "drive", 1 << 20);
  write_file(drive->path() / "a.jpg", "x");
  list_trash();
  EXPECT_TRUE(permanently_delete_off_drive_photo(drive->path() / "a.jpg").ok());
  EXPECT_FALSE(fs::exists(drive->path() / "a.jpg"));
}

TEST_F(TrashApiTest, SystemTrashAvailability) {
  EXPECT_TRUE(system_trash_available(photo("a.jpg")));
  EXPECT_FALSE(system_trash_available((root_ / "missing").native()));
}

// Stores the analysed row of the file at `path` as a scan would: its size,
// time and version as they are now.
void analyse_now(const fs::path& data_dir, const fs::path& path) {
  // Size, time and version come from one stat call, so they describe the same state of the file.
  // Call it before changing the photo. A failed assertion ends only this helper, not the test that
  // called it.
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  fs::create_directories(data_dir);
  auto store = Store::open(data_dir / "index.db");
  ASSERT_TRUE(store.ok());
  PhotoUpsert row{.path = path.native(), .file_size = status.st_size, .modified_unix = status.st_mtim.tv_sec};
  row.version = file_version_of(status);
  ASSERT_TRUE(Store::upsert_photo_on(store->connection(), row).ok());
}

// Writes `contents` over the file and gives it back the modification time it had.
void rewrite_keeping_time(const fs::path& path, const std::string& contents) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  write_file(path, contents);
  // The access time is left alone and the modification time is put back to the nanosecond. The
  // change time cannot be set this way and moves on with the write.
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Before a commit moves a photo (or deletes it for good), the library checks
// that the file is still the one the scan analysed: a photo rewritten or
// replaced since is left in place, whatever its size and second say.
TEST_F(TrashApiTest, APhotoThatChangedSinceItsAnalysisIsLeftInPlace) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // photo as their argument.
    void (*change)(const fs::path& photo);
    bool analysed;         // the index has a row for the photo
    bool keep_if_changed;  // as the commit asks for a plain file
    // The expected result. In the table it is true just where the photo has a row, was changed,
    // and the caller asked to keep changed photos.
    bool left_in_place;
  };
  const Case cases[] = {
      {"unchanged", [](const fs::path&) {}, true, true, false},
      {"rewritten in place at the same size and time", [](const fs::path& p) { rewrite_keeping_time(p, "PIXELS"); },
       true, true, true},
      {"replaced by another file of the same size and time",
       [](const fs::path& p) {
         const fs::path other = p.parent_path() / "other";
         // Same length as the photo's contents, and the time is copied below, so size and time
         // alone cannot tell the two files apart.
         write_file(other, "PIXELS");
         struct stat before {};
         ASSERT_EQ(::stat(p.c_str(), &before), 0);
         const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
         // The rename puts a different file under the photo's path, where the case before it kept
         // the file and changed its contents.
         fs::rename(other, p);
       },
       true, true, true},
      {"grown", [](const fs::path& p) { write_file(p, "pixels and more"); }, true, true, true},
      {"changed, moved all the same when asked", [](const fs::path& p) { rewrite_keeping_time(p, "PIXELS"); }, true,
       false, false},
      {"unknown to the index", [](const fs::path& p) { rewrite_keeping_time(p, "PIXELS"); }, false, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new name for each case (p0.jpg, p1.jpg and so on), since all cases share one index and one
    // trash.
    const fs::path original = photo("p" + std::to_string(n++) + ".jpg");
    // Has to come before the change, or the row would describe the changed file and nothing would
    // differ.
    if (c.analysed) analyse_now(data_dir(), original);
    c.change(original);
    // Read after the change, as it is the changed contents that must survive untouched.
    const std::string contents = read_file(original).value_or("");
    auto trashed = trash_photo(original, false, c.keep_if_changed);
    // Leaving a photo in place is a successful answer, told apart by its flag and its empty entry
    // id, not an error.
    ASSERT_TRUE(trashed.ok()) << trashed.error();
    EXPECT_EQ(trashed->changedSinceScan, c.left_in_place);
    EXPECT_EQ(fs::exists(original), c.left_in_place);
    if (c.left_in_place) {
      EXPECT_EQ(trashed->entryId, "");
      EXPECT_EQ(read_file(original), contents) << "untouched";
      // Nor is it deleted for good; the drive is not even asked about.
      auto deleted = permanently_delete_off_drive_photo(original);
      ASSERT_FALSE(deleted.ok());
      // The photo also lies on the drive of the trash, which has a refusal of its own. Getting
      // this text shows that the check for a change comes first.
      EXPECT_EQ(deleted.error(), kChangedSinceScan);
      EXPECT_TRUE(fs::exists(original));
    } else {
      EXPECT_FALSE(trashed->entryId.empty());
    }
  }
  // The cases that were moved: the unchanged photo, the one moved although changed, and the one
  // unknown to the index.
  EXPECT_EQ(list_trash().size(), 3u);
}

// A photo put back from the trash (its change time new) is still the photo
// analysed: committing it again moves it.
TEST_F(TrashApiTest, APhotoPutBackFromTheTrashCanBeMovedAgain) {
  // Both kinds of trash are tried, as each moves the file out and back in its own way; the names
  // differ because the rounds share one index.
  for (const bool system_trash : {false, true}) {
    SCOPED_TRACE(system_trash ? "system Trash" : "application trash");
    const fs::path original = photo(system_trash ? "s.jpg" : "a.jpg");
    analyse_now(data_dir(), original);
    auto first = trash_photo(original, system_trash, true);
    ASSERT_TRUE(first.ok()) << first.error();
    // Must stop here on failure: a photo left in place has no entry, and since an unknown id also
    // answers restored, the next step might not notice.
    ASSERT_FALSE(first->changedSinceScan);
    ASSERT_EQ(restore_from_trash(first->entryId), TrashRestoreOutcome::restored);
    // The photo was not analysed again, so the row from before the first move must still match the
    // file that came back.
    auto again = trash_photo(original, system_trash, true);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(again->changedSinceScan);
    EXPECT_FALSE(fs::exists(original));
  }
}

}  // namespace
}  // namespace tovrin::api
