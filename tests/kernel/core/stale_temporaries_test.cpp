// The temporary files that interrupted writes leave in the thumbnails and
// trash folders: which of them the library removes, and which stay.
#include "core/stale_temporaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/atomic_file.h"
#include "core/thumbnail_cache.h"
#include "core/trash_manager.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sixty-four lower-case letters and .jpg, the form of name the thumbnails folder holds. The
// upper-case row of the table differs from it in case alone, and that file must stay.
const std::string kThumbnail = std::string(64, 'a') + ".jpg";

struct AgedLeftover {
  const char* what;
  std::string folder;  // "thumbnails" or "trash"
  std::string name;
  std::chrono::hours age;
  bool removed;
};

// For thumbnails the limit lies between 23 and 25 hours: a temporary one of 23 hours stays, one of
// 25 goes. A temporary manifest goes already at one hour. The rows with a near miss in the name
// are all 25 hours old, so their age cannot be what keeps them.
const AgedLeftover kAgedLeftovers[] = {
    {"stale temporary thumbnail", "thumbnails", "." + kThumbnail + ".tmp-4242-7", 25h, true},
    {"stale temporary manifest", "trash", ".manifest.json.tmp-4242-0", 25h, true},
    {"fresh temporary thumbnail (a scan still running)", "thumbnails", "." + kThumbnail + ".tmp-4242-8", 0h, false},
    // The trash's sweep holds the trash lock, which every manifest writer holds too.
    {"fresh temporary manifest", "trash", ".manifest.json.tmp-4242-1", 1h, true},
    {"temporary thumbnail just under a day old", "thumbnails", "." + kThumbnail + ".tmp-1-1", 23h, false},
    {"thumbnail", "thumbnails", kThumbnail, 25h, false},
    {"manifest", "trash", "manifest.json", 25h, false},
    {"trashed photo", "trash", "0123456789ab_IMG_1.jpg", 25h, false},
    {"trashed photo named like a temporary file", "trash", "0123456789ab_.manifest.json.tmp-1-1", 25h, false},
    {"temporary file of a name the folder never holds", "thumbnails", ".IMG_1.jpg.tmp-1-1", 25h, false},
    {"temporary manifest in the thumbnails folder", "thumbnails", ".manifest.json.tmp-1-1", 25h, false},
    {"upper-case thumbnail name", "thumbnails", "." + std::string(64, 'A') + ".jpg.tmp-1-1", 25h, false},
    {"no process id", "trash", ".manifest.json.tmp--1", 25h, false},
    {"not a number", "trash", ".manifest.json.tmp-1-x", 25h, false},
    {"without the leading dot", "trash", "manifest.json.tmp-1-1", 25h, false},
    {"set-aside unreadable manifest", "trash", "manifest.json.unreadable-0123456789ab", 25h, false},
};

// The age is set after the write, since writing the contents sets the modification time to now.
void write_aged(const fs::path& path, std::chrono::hours age) {
  testing::write_file(path, "partly written");
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// The sweep of each folder, as the scan and the trash maintenance run it.
void sweep(const fs::path& data_dir) {
  // The predicate decides which target names count in this folder, which is why a temporary
  // manifest lying here stays.
  remove_stale_temporaries(data_dir / "thumbnails", &thumbnail_cache::is_thumbnail_file_name);
  auto trash = TrashManager::open(data_dir / "trash");
  ASSERT_TRUE(trash.ok());
  trash->remove_stale_temporary_files();
}

TEST(StaleTemporaries, OnlyStaleTemporaryFilesOfTheLibrarysOwnNamesAreRemoved) {
  testing::TempDir data_dir;
  // All files are in place before the single sweep, so a row's folder and name together must be
  // unique in the table.
  for (const AgedLeftover& leftover : kAgedLeftovers)
    write_aged(data_dir / leftover.folder / leftover.name, leftover.age);
  sweep(data_dir.path());
  for (const AgedLeftover& leftover : kAgedLeftovers) {
    EXPECT_EQ(fs::exists(data_dir / leftover.folder / leftover.name), !leftover.removed) << leftover.what;
  }
}

TEST(StaleTemporaries, LinksAndFoldersOfATemporaryNameStay) {
  testing::TempDir data_dir;
  const fs::path target = data_dir / "photo.jpg";
  // The link's target is aged too: a sweep that followed the link would find a stale file, not one
  // kept for being fresh.
  write_aged(target, 25h);
  const fs::path link = data_dir / "trash" / ".manifest.json.tmp-1-1";
  const fs::path folder = data_dir / "thumbnails" / ("." + kThumbnail + ".tmp-1-1");
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
  fs::create_directories(folder);
  // The folder is as old as a stale file, so only its being a folder can keep it.
  fs::last_write_time(folder, fs::file_time_type::clock::now() - 25h);
  sweep(data_dir.path());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(target));
}

TEST(StaleTemporaries, AMissingFolderIsNoFailure) {
  testing::TempDir data_dir;
  // The predicate accepts every name, so the zero comes from the absent folder alone.
  EXPECT_EQ(remove_stale_temporaries(data_dir / "absent", [](std::string_view) { return true; }), 0u);
}

// The names the sweep recognises are the ones the atomic write gives.
TEST(StaleTemporaries, TheAtomicWritesTemporaryNamesNameTheirTarget) {
  EXPECT_EQ(temporary_target_name(".manifest.json.tmp-12-0"), "manifest.json");
  EXPECT_EQ(temporary_target_name("." + kThumbnail + ".tmp-1-99"), kThumbnail);
  // The last .tmp- marker splits the name: 2 and 3 are the numbers, and the earlier .tmp-1 belongs
  // to the target.
  EXPECT_EQ(temporary_target_name(".a.tmp-1.tmp-2-3"), "a.tmp-1");
  // In order: no leading dot, no target name, an empty target name, one number only, an empty
  // second number, and a sign before a number.
  for (const char* other : {"manifest.json", ".tmp-1-2", "..tmp-1-2", ".a.tmp-1", ".a.tmp-1-", ".a.tmp-+1-2"}) {
    EXPECT_EQ(temporary_target_name(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace tovrin
