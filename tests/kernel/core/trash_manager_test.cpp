/*
 * Drives the trash manager against real files under a temporary root: photos go in, come back, are
 * removed or emptied, and some are deleted for good. Most steps open a manager of their own, so
 * what one step did reaches the next through manifest.json and the files beside it. Tests forge a
 * situation by rewriting that manifest, or the trashed files, between two steps. Moves that must
 * fail half-way use a fault hook that plants a file at the destination once the entry is recorded.
 * Checks usually look at three things together: the photo's old place, its trashed place and the
 * saved list.
 */
#include "core/trash_manager.h"

#include <gtest/gtest.h>

#include "core/fault_point.h"
#include "core/trash_manifest.h"
#include "core/trash_permanent_delete.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::exists_no_follow;
using testing::read_file;
using testing::write_file;

// A trash folder, a photo folder and a private home: the user's real trash
// and data folder are never touched.
class TrashManagerTest : public ::testing::Test {
 protected:
  // Uses trash_dir_ as it stands at the call, so a test may first point it at another volume.
  // Opening makes the folder, so a bare call is enough before a test writes into it by hand.
  TrashManager open_trash() {
    auto trash = TrashManager::open(trash_dir_);
    EXPECT_TRUE(trash.ok());
    return std::move(trash).value();
  }
  // The name may contain folders, as in "album/a.jpg". The path returned is the one the tests
  // later compare with original_path.
  fs::path photo(const std::string& name, const std::string& contents = "pixels") {
    write_file(photos_ / name, contents);
    return photos_ / name;
  }
  // Asks a newly opened manager, so the answer is not the list held in memory by the manager under
  // test.
  std::vector<TrashEntry> saved_entries() { return open_trash().entries(); }

  // Has to stay the first member: the initialisers below use it, and members are built in
  // declaration order. For the same reason it is destroyed last.
  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  // By the XDG base directory rules this variable wins over $HOME/.local/share, so redirecting
  // HOME alone would leave a value from the caller's environment in force.
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "home/.local/share").native()};
  // Not const, because the full-volume test moves it before opening the manager.
  fs::path trash_dir_ = root_ / "data/Tovrin/trash";
  fs::path photos_ = root_ / "photos";
};

TEST_F(TrashManagerTest, OpeningMakesTheFolderAndReadsNoManifestAsEmpty) {
  TrashManager trash = open_trash();
  EXPECT_TRUE(fs::is_directory(trash_dir_));
  EXPECT_TRUE(trash.entries().empty());
  EXPECT_EQ(trash.manifest_path(), trash_dir_ / "manifest.json");
  // Opening only makes the folder. A missing manifest counts as an empty list and stays missing
  // until something is saved.
  EXPECT_FALSE(fs::exists(trash.manifest_path()));
}

TEST_F(TrashManagerTest, OpeningFailsWhenTheFolderCannotBeMade) {
  // A regular file where the parent folder belongs makes it impossible to create "trash" beneath
  // it.
  write_file(root_ / "data/Tovrin", "a file in the way");
  auto trash = TrashManager::open(trash_dir_);
  ASSERT_FALSE(trash.ok());
}

TEST_F(TrashManagerTest, SoftDeleteStoresTheFileUnderItsIdAndName) {
  TrashManager trash = open_trash();
  const fs::path original = photo("IMG 1.jpg", "photo bytes");
  auto entry = trash.soft_delete(original);
  ASSERT_TRUE(entry.ok()) << entry.error().display();

  // The id in front keeps photos of the same name apart in the one flat folder; the rest of the
  // name, space included, is kept as it was.
  EXPECT_EQ(entry->trashed_path, trash_dir_ / (entry->id + "_IMG 1.jpg"));
  EXPECT_EQ(entry->original_path, original);
  EXPECT_EQ(entry->kind, TrashKind::tovrin);
  EXPECT_FALSE(entry->bookmark.has_value());
  // A floor that a zero or unset time would fail, without tying the test to the clock.
  EXPECT_GT(entry->trashed_at_unix, 1700000000);
  EXPECT_FALSE(exists_no_follow(original));
  EXPECT_EQ(read_file(entry->trashed_path), "photo bytes");
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*entry});
}

TEST_F(TrashManagerTest, SoftDeleteRefusalsMoveNothing) {
  // The bytes FF and FE occur nowhere in valid UTF-8, yet Linux accepts them in a file name, so
  // such a photo can exist on disk and still has to be refused.
  const fs::path not_utf8 = photo("\xFF\xFE.jpg");
  struct Case {
    fs::path path;
    std::string error;
  } cases[] = {
      {"/", "path has no file name"},
      {photos_ / "..", "path has no file name"},
      {not_utf8, "path contains invalid UTF-8 characters"},
      {photos_ / "missing.jpg", "No such file or directory (os error 2)"},
  };
  // A new manager for each case, so a refusal cannot lean on what an earlier one left in memory.
  for (const Case& c : cases) {
    TrashManager trash = open_trash();
    auto entry = trash.soft_delete(c.path);
    ASSERT_FALSE(entry.ok()) << c.path;
    EXPECT_EQ(entry.error().display(), c.error) << c.path;
  }
  EXPECT_EQ(read_file(not_utf8), "pixels");
  EXPECT_TRUE(saved_entries().empty());
  EXPECT_TRUE(fs::is_empty(trash_dir_)) << "nothing moved, nothing written";
}

TEST_F(TrashManagerTest, PreferringNoSystemTrashUsesTheApplicationTrash) {
  TrashManager trash = open_trash();
  auto result = trash.delete_photo(photo("a.jpg"), false);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->entry.kind, TrashKind::tovrin);
  // The error is filled in when the system Trash was tried and refused. Here it was not asked for,
  // so there is nothing to report.
  EXPECT_FALSE(result->system_trash_error.has_value());
}

TEST_F(TrashManagerTest, PreferringTheSystemTrashUsesTheHomeTrash) {
  TrashManager trash = open_trash();
  const fs::path original = photo("a.jpg");
  auto result = trash.delete_photo(original, true);
  ASSERT_TRUE(result.ok()) << result.error().display();
  EXPECT_EQ(result->entry.kind, TrashKind::system);
  EXPECT_FALSE(result->system_trash_error.has_value());
  // The Trash keeps the photo in files/ and its description in info/ under the same name plus
  // ".trashinfo". Both halves have to appear together, and the restore below has to take both away
  // again.
  EXPECT_EQ(result->entry.trashed_path, root_ / "home/.local/share/Trash/files/a.jpg");
  EXPECT_EQ(read_file(result->entry.trashed_path), "pixels");
  EXPECT_TRUE(fs::exists(root_ / "home/.local/share/Trash/info/a.jpg.trashinfo"));
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{result->entry});

  ASSERT_TRUE(open_trash().restore(result->entry.id).ok());
  EXPECT_EQ(read_file(original), "pixels");
  EXPECT_FALSE(fs::exists(root_ / "home/.local/share/Trash/info/a.jpg.trashinfo"));
  EXPECT_TRUE(saved_entries().empty());
}

TEST_F(TrashManagerTest, RefusingSystemTrashFallsBackWithItsText) {
  // With a file at the Trash folder's path, neither files/ nor info/ can be made inside it. The
  // delete still succeeds through the application trash, and the reason for the detour travels in
  // system_trash_error.
  write_file(root_ / "home/.local/share/Trash", "not a folder");
  TrashManager trash = open_trash();
  auto result = trash.delete_photo(photo("a.jpg"), true);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->entry.kind, TrashKind::tovrin);
  ASSERT_TRUE(result->system_trash_error.has_value());
  EXPECT_NE(result->system_trash_error->find("no usable trash"), std::string::npos);
  EXPECT_TRUE(fs::exists(result->entry.trashed_path));
}

// Runs the same batch through both kinds of trash. Results come back one for each request and in
// the same order, so index 1 is the missing photo, and its failure must not hold up index 2.
TEST_F(TrashManagerTest, ABatchTrashesEachPhotoAndFailsOnlyItsOwnMissingOnes) {
  struct Case {
    const char* name;
    bool prefer_system_trash;
    TrashKind kind;
  };
  const Case cases[] = {{"application trash", false, TrashKind::tovrin}, {"system Trash", true, TrashKind::system}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Used as a folder name, so the two runs do not share photo paths.
    const std::string run = test.name;
    // Two photos of the same name from two folders, and one that is not there.
    const std::vector<fs::path> photos{photo(run + "/a/same.jpg", "first"), photos_ / run / "missing.jpg",
                                       photo(run + "/b/same.jpg", "second")};
    // New entries are appended, so the batch's first entry is expected at this index and its
    // second one right after it: with 0 listed before, at 0 and 1.
    const std::size_t listed_before = saved_entries().size();
    auto results = open_trash().delete_photos(photos, test.prefer_system_trash);
    ASSERT_EQ(results.size(), 3u);
    ASSERT_TRUE(results[0].ok()) << results[0].error().display();
    ASSERT_FALSE(results[1].ok());
    EXPECT_EQ(results[1].error().kind, IoErrorKind::NotFound);
    ASSERT_TRUE(results[2].ok()) << results[2].error().display();
    // Both photos are called same.jpg, so whichever trash takes them has to give the second a
    // place of its own rather than replace the first.
    EXPECT_NE(results[0]->entry.trashed_path, results[2]->entry.trashed_path);
    for (const std::size_t index : {0u, 2u}) {
      EXPECT_EQ(results[index]->entry.kind, test.kind);
      EXPECT_EQ(results[index]->entry.original_path, photos[index]);
      EXPECT_FALSE(exists_no_follow(photos[index]));
      EXPECT_EQ(read_file(results[index]->entry.trashed_path), index == 0 ? "first" : "second");
    }
    const std::vector<TrashEntry> listed = saved_entries();
    ASSERT_EQ(listed.size(), listed_before + 2);
    EXPECT_EQ(listed[listed_before], results[0]->entry);
    EXPECT_EQ(listed[listed_before + 1], results[2]->entry);

    // The ids are given in reverse, with an unknown one in the middle. An unknown id counts as
    // success, as it does for a single restore, and still takes up a slot in the results.
    auto restored = open_trash().restore_all({results[2]->entry.id, "000000000000", results[0]->entry.id});
    ASSERT_EQ(restored.size(), 3u);
    for (const auto& result : restored) EXPECT_TRUE(result.ok()) << result.error().display();
    EXPECT_EQ(read_file(photos[0]), "first");
    EXPECT_EQ(read_file(photos[2]), "second");
    EXPECT_EQ(saved_entries().size(), listed_before);
  }
  EXPECT_TRUE(fs::is_empty(root_ / "home/.local/share/Trash/info")) << "every .trashinfo went with its photo";
}

TEST_F(TrashManagerTest, ABatchRestoreKeepsTheEntriesItCouldNotPutBack) {
  const fs::path occupied = photo("occupied.jpg", "old");
  const fs::path free = photo("free.jpg", "photo");
  auto trashed = open_trash().delete_photos({occupied, free}, false);
  ASSERT_TRUE(trashed[0].ok() && trashed[1].ok());
  // Something new has taken the first photo's old place since it was trashed, so that restore has
  // to fail while the second goes ahead.
  write_file(occupied, "new");

  auto restored = open_trash().restore_all({trashed[0]->entry.id, trashed[1]->entry.id});
  ASSERT_FALSE(restored[0].ok());
  EXPECT_EQ(restored[0].error().kind, IoErrorKind::AlreadyExists);
  EXPECT_TRUE(restored[1].ok());
  EXPECT_EQ(read_file(occupied), "new");
  EXPECT_EQ(read_file(trashed[0]->entry.trashed_path), "old");
  EXPECT_EQ(read_file(free), "photo");
  // The list loses the entry that was put back and keeps the one that was refused, so its photo
  // can still be restored later.
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{trashed[0]->entry});
}

TEST_F(TrashManagerTest, RestorePutsThePhotoBackAndRecreatesItsFolder) {
  const fs::path original = photo("album/a.jpg", "photo");
  auto entry = open_trash().soft_delete(original);
  ASSERT_TRUE(entry.ok());
  // Takes away the photo's old folder as well, so the restore has to make album/ again before it
  // can move the file.
  fs::remove_all(photos_ / "album");

  ASSERT_TRUE(open_trash().restore(entry->id).ok());
  EXPECT_EQ(read_file(original), "photo");
  EXPECT_FALSE(exists_no_follow(entry->trashed_path));
  EXPECT_TRUE(saved_entries().empty());
}

TEST_F(TrashManagerTest, RestoreOfAnUnknownIdChangesNothing) {
  TrashManager trash = open_trash();
  // An id that is not listed answers ok, and since the list did not change it is not saved either.
  // The manifest was absent after opening and must still be.
  EXPECT_TRUE(trash.restore("000000000000").ok());
  EXPECT_FALSE(fs::exists(trash.manifest_path())) << "not even written";
}

TEST_F(TrashManagerTest, RestoreOntoAnOccupiedPlaceKeepsBothFilesAndTheEntry) {
  const fs::path original = photo("a.jpg", "old");
  auto entry = open_trash().soft_delete(original);
  ASSERT_TRUE(entry.ok());
  // The new file must survive, so the restore may not replace it. The refusal leaves the trashed
  // copy and its entry alone too, and the user can try again once the place is free.
  write_file(original, "new");

  auto restored = open_trash().restore(entry->id);
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(restored.error().display(), "a file is already at the original location");
  EXPECT_EQ(read_file(original), "new");
  EXPECT_EQ(read_file(entry->trashed_path), "old");
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*entry});
}

TEST_F(TrashManagerTest, RestoreOfAFileDeletedByHandIsNotFoundAndKeepsTheEntry) {
  auto entry = open_trash().soft_delete(photo("a.jpg"));
  ASSERT_TRUE(entry.ok());
  fs::remove(entry->trashed_path);
  auto restored = open_trash().restore(entry->id);
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error().kind, IoErrorKind::NotFound);
  // In the application trash the entry outlives its missing file. An entry of the system Trash is
  // forgotten in that case, as the next test shows.
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*entry});
}

TEST_F(TrashManagerTest, SystemEntryOutcomes) {
  auto gone = open_trash().delete_photo(photo("gone.jpg"), true);
  auto away = open_trash().delete_photo(photo("away.jpg"), true);
  ASSERT_TRUE(gone.ok() && away.ok());
  ASSERT_EQ(gone->entry.kind, TrashKind::system);
  fs::remove(gone->entry.trashed_path);  // the user emptied the Trash

  // A Trash folder on a drive that is no longer mounted.
  TrashManager trash = open_trash();
  std::vector<TrashEntry> entries = trash.entries();
  // Entries are in trash order, so index 1 is away.jpg. Only the manifest is changed: its folder
  // now lies under a path that does not exist, which stands for a drive that was unplugged.
  entries[1].trashed_path = "/media/unplugged/.Trash-0/files/away.jpg";
  write_file(trash.manifest_path(), *trash::render_manifest(entries));

  // The Trash folder is there but the item is not, so the photo is known to be gone and its entry
  // has no further use.
  auto not_found = open_trash().restore(gone->entry.id);
  ASSERT_FALSE(not_found.ok());
  EXPECT_EQ(not_found.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(not_found.error().display(), "no longer in the Trash");
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{entries[1]}) << "the gone entry is forgotten";

  // Here the whole Trash folder is out of reach, which says nothing about the photo. The entry has
  // to stay, or the photo could not be restored once the drive is back.
  auto not_connected = open_trash().restore(entries[1].id);
  ASSERT_FALSE(not_connected.ok());
  EXPECT_EQ(not_connected.error().kind, IoErrorKind::NotConnected);
  EXPECT_EQ(not_connected.error().display(), "the drive isn't connected");
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{entries[1]}) << "kept";
}

// After the user emptied the Trash, another file trashed under the same name
// (by a file manager) takes the item's place; restoring the old entry must
// not carry that file off to the photo's old place.
TEST_F(TrashManagerTest, AnotherItemUnderTheTrashedNameIsNotRestored) {
  const fs::path original = photo("a.jpg", "mine");
  auto ours = open_trash().delete_photo(original, true);
  ASSERT_TRUE(ours.ok());
  ASSERT_EQ(ours->entry.kind, TrashKind::system);
  const fs::path item = ours->entry.trashed_path;
  const fs::path info = root_ / "home/.local/share/Trash/info/a.jpg.trashinfo";
  fs::remove(item);
  fs::remove(info);
  write_file(root_ / "elsewhere/a.jpg", "theirs, a longer file");
  // Renamed into place, as a file manager's move would do it. The path stored in the entry now
  // leads to an existing file, so the path alone cannot tell this item from the photo.
  fs::rename(root_ / "elsewhere/a.jpg", item);
  write_file(info, "[Trash Info]\nPath=/elsewhere/a.jpg\nDeletionDate=2026-01-01T00:00:00\n");

  auto restored = open_trash().restore(ours->entry.id);
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(restored.error().display(), "no longer in the Trash");
  EXPECT_FALSE(exists_no_follow(original));
  EXPECT_EQ(read_file(item), "theirs, a longer file");
  EXPECT_TRUE(exists_no_follow(info)) << "the other item keeps its .trashinfo";
  // The photo itself is gone, so its entry is dropped just as if the place were empty.
  EXPECT_TRUE(saved_entries().empty());
}

// Entries whose bookmark is missing or unreadable restore whatever is at the
// stored place, as before bookmarks were kept.
TEST_F(TrashManagerTest, SystemEntriesWithoutAUsableBookmarkRestoreByPath) {
  // The list's type is spelled out because it cannot be deduced from string literals mixed with
  // nullptr, which here means no bookmark at all. Each round restores its photo, so the next one
  // starts with an empty list and entries.back() is its own entry.
  for (const char* bookmark : std::initializer_list<const char*>{"", "abc", "zz", nullptr}) {
    const fs::path original = photo("b.jpg", "mine");
    auto ours = open_trash().delete_photo(original, true);
    ASSERT_TRUE(ours.ok());
    ASSERT_TRUE(ours->entry.bookmark.has_value()) << "system entries carry a bookmark";
    TrashManager trash = open_trash();
    std::vector<TrashEntry> entries = trash.entries();
    if (bookmark)
      entries.back().bookmark = bookmark;
    else
      entries.back().bookmark.reset();
    // Written before the restore opens its own manager, which therefore reads the altered
    // bookmark.
    write_file(trash.manifest_path(), *trash::render_manifest(entries));
    ASSERT_TRUE(open_trash().restore(ours->entry.id).ok()) << (bookmark ? bookmark : "none");
    EXPECT_EQ(read_file(original), "mine");
  }
}

TEST_F(TrashManagerTest, RemovingEntriesDeletesOnlyApplicationTrashFiles) {
  auto kept = open_trash().soft_delete(photo("kept.jpg"));
  auto removed = open_trash().soft_delete(photo("removed.jpg"));
  auto system = open_trash().delete_photo(photo("system.jpg"), true);
  ASSERT_TRUE(kept.ok() && removed.ok() && system.ok());

  // One request mixes the three cases: an application entry loses its file and its line in the
  // list, an unknown id is passed over, and a system entry leaves the list while its file stays.
  ASSERT_TRUE(open_trash().remove_entries({removed->id, "unknown", system->entry.id}).ok());
  EXPECT_FALSE(exists_no_follow(removed->trashed_path));
  EXPECT_TRUE(fs::exists(system->entry.trashed_path)) << "stays in the system Trash";
  EXPECT_TRUE(fs::exists(kept->trashed_path));
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*kept});

  TrashManager trash = open_trash();
  // The manager read the list when it was opened, so it can write the deleted file again. Unlike
  // the restore of an unknown id, a removal saves even when it has nothing to remove.
  fs::remove(trash.manifest_path());
  ASSERT_TRUE(trash.remove_entries({}).ok());
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*kept}) << "rewritten with the same entries";
}

TEST_F(TrashManagerTest, RemovingNeverDeletesAFileOutsideTheTrashFolder) {
  const fs::path elsewhere = photo("precious.jpg");
  // Claims to be an application-trash entry, whose file would be deleted on emptying, but points
  // straight at a photo outside the folder.
  TrashEntry forged{"0123456789ab", "/x.jpg", elsewhere, 0, TrashKind::tovrin, std::nullopt};
  TrashEntry sneaky = forged;
  // Begins with the trash folder's own path, so comparing prefixes would accept it. The three ".."
  // climb from data/Tovrin/trash back to the root, and the path ends at the same photo.
  sneaky.trashed_path = trash_dir_ / ".." / ".." / ".." / "photos" / "precious.jpg";
  // Makes the folder, which has to exist for the ".." steps through it to resolve.
  open_trash();
  write_file(trash_dir_ / "manifest.json", *trash::render_manifest({forged, sneaky}));
  ASSERT_TRUE(open_trash().empty_trash().ok());
  EXPECT_EQ(read_file(elsewhere), "pixels");
}

TEST_F(TrashManagerTest, EmptyingDeletesEveryApplicationTrashFile) {
  auto a = open_trash().soft_delete(photo("a.jpg"));
  auto b = open_trash().soft_delete(photo("b.jpg"));
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_TRUE(open_trash().empty_trash().ok());
  EXPECT_FALSE(exists_no_follow(a->trashed_path));
  EXPECT_FALSE(exists_no_follow(b->trashed_path));
  // Emptying keeps the manifest and writes an empty list into it rather than removing the file.
  EXPECT_EQ(read_file(trash_dir_ / "manifest.json"), "[]");
}

// Every operation opens its own manager, as the library's calls do; after each
// the file must be the whole list's rendering, with entries in trash order.
TEST_F(TrashManagerTest, EveryOperationLeavesTheWholeListsExactText) {
  std::vector<TrashEntry> listed;
  // Captures the list by reference, so each call compares with its current state: first the raw
  // text, which pins layout and order, then the entries as read back.
  const auto expect_listed = [&](const char* after) {
    EXPECT_EQ(read_file(trash_dir_ / "manifest.json"), *trash::render_manifest(listed)) << after;
    EXPECT_EQ(saved_entries(), listed) << after;
  };
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
    auto entry = open_trash().soft_delete(photo(name));
    ASSERT_TRUE(entry.ok());
    listed.push_back(*entry);
    expect_listed(name);
  }
  auto system = open_trash().delete_photo(photo("system.jpg"), true);
  ASSERT_TRUE(system.ok());
  listed.push_back(system->entry);
  expect_listed("into the system Trash");

  // The list is a, b, c, d, system at this point; restoring index 1 takes out b and leaves a, c,
  // d, system.
  ASSERT_TRUE(open_trash().restore(listed[1].id).ok());
  listed.erase(listed.begin() + 1);
  expect_listed("a restore");
  ASSERT_TRUE(open_trash().remove_entries({listed[0].id, listed[2].id}).ok());
  // Ids 0 and 2 were a and d. The higher index is erased first, because erasing index 0 would
  // shift d down to 1. What remains is c, system.
  listed.erase(listed.begin() + 2);
  listed.erase(listed.begin());
  expect_listed("a removal");
  auto last = open_trash().soft_delete(photo("e.jpg"));
  ASSERT_TRUE(last.ok());
  listed.push_back(*last);
  expect_listed("a move after the removal");
  // Holds c, system, e by now. Emptying clears the system entry from the list along with the
  // application's own.
  ASSERT_TRUE(open_trash().empty_trash().ok());
  listed.clear();
  expect_listed("emptying");
}

// The process remembers the manifest it saved last; a file that another
// writer changed since (in another layout, or with other entries) is read
// again, and saving renders it in the manifest's own layout.
TEST_F(TrashManagerTest, AManifestChangedBySomeoneElseIsReadAgain) {
  auto ours = open_trash().soft_delete(photo("ours.jpg"));
  ASSERT_TRUE(ours.ok());
  // No such file exists on disk. The entry is only listed and carried along, not restored.
  const TrashEntry theirs{"0123456789ab",    "/theirs.jpg", trash_dir_ / "0123456789ab_theirs.jpg", 7,
                          TrashKind::tovrin, std::nullopt};
  TrashEntry ours_renamed = *ours;
  // Has as many characters as the other ids, so the rendered manifest keeps its length and a
  // comparison of file sizes would miss the change. The second choice covers the chance that our
  // own id is already the first.
  ours_renamed.id = ours->id == "ba9876543210" ? "ba9876543211" : "ba9876543210";
  // The compact text leaves out the kind and the bookmark, and still has to read as an entry of
  // the application trash without a bookmark.
  struct Case {
    const char* what;
    std::string text;
    std::vector<TrashEntry> entries;
  } cases[] = {
      {"same length, another id", *trash::render_manifest({ours_renamed}), {ours_renamed}},
      {"same entries, compact",
       "[{\"id\":\"" + ours->id + "\",\"original_path\":\"" + ours->original_path.native() + "\",\"trashed_path\":\"" +
           ours->trashed_path.native() + "\",\"trashed_at_unix\":" + std::to_string(ours->trashed_at_unix) + "}]",
       {*ours}},
      {"other entries", *trash::render_manifest({theirs}), {theirs}},
      {"no entries", "[]", {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(open_trash().save().ok()) << c.what;  // remembered as saved
    write_file(trash_dir_ / "manifest.json", c.text);
    EXPECT_EQ(saved_entries(), c.entries) << c.what;

    // Adding an entry makes the manager save on top of the foreign list, so the result shows that
    // it took over those entries and not the ones it remembered.
    auto added = open_trash().soft_delete(photo("added.jpg"));
    ASSERT_TRUE(added.ok()) << c.what;
    std::vector<TrashEntry> listed = c.entries;
    listed.push_back(*added);
    EXPECT_EQ(read_file(trash_dir_ / "manifest.json"), *trash::render_manifest(listed)) << c.what;
    // Takes the added photo out again. The file must then be the plain rendering of the foreign
    // entries, which for the compact case differs from the text that was planted.
    ASSERT_TRUE(open_trash().restore(added->id).ok()) << c.what;
    EXPECT_EQ(read_file(trash_dir_ / "manifest.json"), *trash::render_manifest(c.entries)) << c.what;
  }
}

TEST_F(TrashManagerTest, AnUnreadableManifestIsKeptAsideNotOverwritten) {
  open_trash();
  // Cut off before the closing brace and bracket, as a half-written file would be, so it does not
  // parse as JSON.
  const std::string damaged = "[{\"id\":\"abc\", \"original_path\": \"/lost.jpg\"";
  write_file(trash_dir_ / "manifest.json", damaged);
  write_file(trash_dir_ / "abc_lost.jpg", "an earlier photo");

  TrashManager trash = open_trash();
  EXPECT_TRUE(trash.entries().empty());
  // Emptying goes by the list and does not sweep the folder: abc_lost.jpg, known only to the
  // damaged manifest, has to survive it.
  ASSERT_TRUE(trash.empty_trash().ok());
  auto entry = trash.soft_delete(photo("a.jpg"));
  ASSERT_TRUE(entry.ok());

  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{*entry});
  EXPECT_EQ(read_file(trash_dir_ / "abc_lost.jpg"), "an earlier photo");
  // Still the original text after two operations have saved a new manifest, so the lost entries
  // can be recovered by hand.
  EXPECT_EQ(read_file(trash_dir_ / "manifest.json.damaged"), damaged);
}

TEST_F(TrashManagerTest, AFullTrashVolumeRefusesBeforeAnythingMoves) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 64 << 10);
  trash_dir_ = volume->path() / "trash";
  TrashManager trash = open_trash();
  // Puts "[]" on the volume while there is still room, so the last check can tell an untouched
  // manifest from one that was rewritten.
  ASSERT_TRUE(trash.save().ok());
  // The volume holds 65536 bytes and the filler takes 61440, which leaves at most 4096 for a photo
  // of 32768. The photo lies on another volume, so trashing it means copying its bytes.
  write_file(volume->path() / "filler", std::string(60 << 10, 'f'));

  const fs::path original = photo("a.jpg", std::string(32 << 10, 'p'));
  auto entry = trash.soft_delete(original);
  ASSERT_FALSE(entry.ok());
  EXPECT_EQ(read_file(original), std::string(32 << 10, 'p'));
  EXPECT_EQ(read_file(trash.manifest_path()), "[]");
}

TEST_F(TrashManagerTest, MovesFromAnotherVolumeKeepTheModificationTime) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 1 << 20);
  const fs::path original = volume->path() / "a.jpg";
  write_file(original, "photo");
  // 400 days back, far enough that a copy stamped with the current time cannot pass for the
  // original.
  const auto when = fs::last_write_time(original) - std::chrono::hours(24 * 400);
  fs::last_write_time(original, when);

  // A rename does not work across volumes, so the file is copied and its time has to be carried
  // over explicitly, here and again on the way back.
  auto entry = open_trash().soft_delete(original);
  ASSERT_TRUE(entry.ok()) << entry.error().display();
  EXPECT_EQ(fs::last_write_time(entry->trashed_path), when);
  ASSERT_TRUE(open_trash().restore(entry->id).ok());
  EXPECT_EQ(fs::last_write_time(original), when);
  EXPECT_EQ(read_file(original), "photo");
}

// Plants a file wherever the photo is about to go, right after its entry was
// recorded, so that the move itself fails.
fs::path g_planted_folder;
// The hook receives nothing but the name of the point, which is why the folder to look in is a
// global. That folder is either the application trash, with its manifest, or the system Trash's
// info folder.
void plant_in_the_way(std::string_view point) {
  if (point != "trash.entry_recorded") return;
  std::vector<fs::path> destinations;
  for (const auto& item : fs::directory_iterator(g_planted_folder)) {
    const std::string name = item.path().filename().native();
    if (name.ends_with(".trashinfo")) {
      // ".trashinfo" has 10 characters, so "a.jpg.trashinfo" gives "a.jpg", and the destination is
      // files/a.jpg next to info/.
      destinations.push_back(g_planted_folder / ".." / "files" / name.substr(0, name.size() - 10));
    }
    if (name == "manifest.json") {
      // A manifest that cannot be read or parsed yields no destinations instead of ending the test
      // inside the hook.
      const auto entries = trash::parse_manifest(read_file(item.path()).value_or(""));
      for (const TrashEntry& entry : entries.value_or(std::vector<TrashEntry>{})) {
        destinations.push_back(entry.trashed_path);
      }
    }
  }
  // Files are written after the walk has ended, because the application trash's destinations lie
  // in the very folder being walked. Those already present are left as they are.
  for (const fs::path& destination : destinations) {
    if (!exists_no_follow(destination)) write_file(destination, "x");
  }
}

// Ties the hook to a scope: a failed ASSERT returns from the test early, and a hook left in place
// would plant files in the tests that follow.
struct PlantedHook {
  explicit PlantedHook(fs::path folder) {
    g_planted_folder = std::move(folder);
    fault::set_hook_for_testing(plant_in_the_way);
  }
  ~PlantedHook() { fault::set_hook_for_testing(nullptr); }
};

TEST_F(TrashManagerTest, AFailedMoveTakesItsEntryBack) {
  TrashManager trash = open_trash();
  const fs::path original = photo("a.jpg", "photo");
  PlantedHook hook(trash_dir_);
  auto entry = trash.soft_delete(original);
  ASSERT_FALSE(entry.ok());
  // The move refuses to replace what is at its destination. The entry was saved before the move,
  // so the failure has to take it out of the saved list again.
  EXPECT_EQ(entry.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(original), "photo");
  EXPECT_TRUE(saved_entries().empty());
}

TEST_F(TrashManagerTest, AFailedSystemTrashMoveFallsBackWithoutItsEntry) {
  TrashManager trash = open_trash();
  const fs::path original = photo("a.jpg", "photo");
  const fs::path home_trash = root_ / "home/.local/share/Trash";
  fs::create_directories(home_trash / "info");
  // Looks only at the system Trash's info folder, so nothing is planted in the application trash
  // and the fallback move can succeed.
  PlantedHook hook(home_trash / "info");
  auto result = trash.delete_photo(original, true);
  ASSERT_TRUE(result.ok()) << result.error().display();
  EXPECT_EQ(result->entry.kind, TrashKind::tovrin);
  ASSERT_TRUE(result->system_trash_error.has_value());
  // The system's text for an existing file shows that the move itself failed on the planted file,
  // not that the Trash was unusable from the start.
  EXPECT_NE(result->system_trash_error->find("File exists (os error 17)"), std::string::npos)
      << *result->system_trash_error;
  EXPECT_EQ(read_file(result->entry.trashed_path), "photo");
  EXPECT_EQ(saved_entries(), std::vector<TrashEntry>{result->entry});
  EXPECT_FALSE(fs::exists(home_trash / "info/a.jpg.trashinfo")) << "reservation released";
  EXPECT_EQ(read_file(home_trash / "files/a.jpg"), "x") << "the planted file is untouched";
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class PermanentDeleteTest : public TrashManagerTest {};

TEST_F(PermanentDeleteTest, RefusesWhatIsNotARegularFileOffTheVolume) {
  open_trash();
  fs::create_directories(photos_ / "folder");
  const fs::path same_volume = photo("a.jpg");
  // Points at a regular file on purpose: the link itself has to be judged, so following it would
  // give the wrong refusal.
  fs::create_symlink(same_volume, photos_ / "link.jpg");
  struct Case {
    fs::path path, trash;
    std::string error;
  } cases[] = {
      {photos_ / "folder", trash_dir_, "not a regular file"},
      {photos_ / "link.jpg", trash_dir_, "not a regular file"},
      {same_volume, trash_dir_, "on the same drive as the trash: move it to the trash instead"},
      {same_volume, root_ / "no/trash/yet", "on the same drive as the trash: move it to the trash instead"},
      {photos_ / "missing.jpg", trash_dir_, "No such file or directory (os error 2)"},
  };
  // The case with no trash folder yet must still find out which drive it would be on, and without
  // making it.
  for (const Case& c : cases) {
    auto deleted = trash::permanently_delete_off_volume(c.path, c.trash);
    ASSERT_FALSE(deleted.ok()) << c.path;
    EXPECT_EQ(deleted.error().display(), c.error) << c.path;
  }
  // Also the link's target, so it covers the refused link as well as the two direct refusals.
  EXPECT_EQ(read_file(same_volume), "pixels");
  EXPECT_FALSE(fs::exists(root_ / "no/trash/yet")) << "the trash folder is not created";
}

TEST_F(PermanentDeleteTest, DeletesAPhotoOnAnotherVolume) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 1 << 20);
  open_trash();
  write_file(volume->path() / "a.jpg", "photo");
  // The photo and the trash folder are on different volumes, which is the one situation where
  // deleting without a copy in the trash is allowed.
  ASSERT_TRUE(trash::permanently_delete_off_volume(volume->path() / "a.jpg", trash_dir_).ok());
  EXPECT_FALSE(exists_no_follow(volume->path() / "a.jpg"));
}

}  // namespace
}  // namespace tovrin
