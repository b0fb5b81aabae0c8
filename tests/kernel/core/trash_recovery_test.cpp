// A manifest that cannot be read never empties the trash: it is kept as
// "manifest.json.damaged", the entries are rebuilt from the photos the trash
// folder holds (with their original places where the damaged text still gives
// them), the trash log says so, and no trashed photo is deleted.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/trash_log.h"
#include "core/trash_manager.h"
#include "core/trash_manifest.h"
#include "core/trash_recovery.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Each helper opens the trash anew, so what a test wrote over the manifest on disk is what the
// next call has to deal with. The home and data directories point into the temporary folder, which
// keeps the user's real system Trash out of the tests.
class TrashRecoveryTest : public ::testing::Test {
 protected:
  TrashManager open_trash() {
    // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
    // function that returns one.
    auto trash = TrashManager::open(trash_dir_);
    EXPECT_TRUE(trash.ok()) << trash.error().display();
    return std::move(trash).value();
  }
  // The content is derived from the name, so a test can later tell from the bytes alone that the
  // right photo survived. The flag only states a preference; a test that relies on the system
  // Trash checks the kind of the returned entry.
  TrashEntry trashed(const std::string& name, bool system_trash = false) {
    write_file(root_ / "photos" / name, "bytes of " + name);
    auto result = open_trash().delete_photo(root_ / "photos" / name, system_trash);
    EXPECT_TRUE(result.ok());
    return result->entry;
  }

  // Must stay the first member: the initialisers below build their paths from it, and members are
  // initialised in order of declaration.
  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "home/.local/share").native()};
  fs::path trash_dir_ = root_ / "data/Tovrin/trash";
};

// Where the entry object of `entry` stands in `text`.
std::size_t object_of(const std::string& text, const TrashEntry& entry) {
  // Searches for the id with its quotes, which skips the stored path, where the id is followed by
  // an underscore. The nearest brace before it opens the object, because the id is written first.
  // The id must occur in the text.
  return text.rfind('{', text.find("\"" + entry.id + "\""));
}

struct DamageCase {
  const char* what;
  // The damaged text, from the whole manifest of entries a, b and s.
  std::function<std::string(const std::string& whole, const TrashEntry& a, const TrashEntry& b, const TrashEntry& s)>
      damage;
  bool a_placed;  // whether a's original place is still known
  bool b_placed;
  bool s_kept;  // whether the system-Trash entry is still known
};

const DamageCase kDamage[] = {
    {"cut off inside the second entry",
     [](const std::string& whole, const TrashEntry&, const TrashEntry& b, const TrashEntry&) {
       // Thirty characters from the brace end just after the id's line and two spaces of the next:
       // 13 up to the id, 12 digits, then quote, comma, newline and two spaces. So b keeps its id
       // but loses its place, and s, which follows it, is lost entirely.
       return whole.substr(0, object_of(whole, b) + 30);
     },
     true, false, false},
    {"a stray byte between entries",
     [](const std::string& whole, const TrashEntry&, const TrashEntry& b, const TrashEntry&) {
       std::string text = whole;
       // The array is no longer valid JSON, but all three objects are still whole, so nothing
       // about them is lost.
       return text.insert(object_of(whole, b), "#");
     },
     true, true, true},
    {"a duplicate key in the first entry",
     [](const std::string& whole, const TrashEntry& a, const TrashEntry&, const TrashEntry&) {
       std::string text = whole;
       // The extra key goes just inside the brace, giving a two ids. Its object is then refused as
       // a whole, and neither its place nor its time may be taken from it.
       return text.insert(object_of(whole, a) + 1, "\"id\": \"000000000000\", ");
     },
     false, true, true},
    {"not JSON at all",
     [](const std::string&, const TrashEntry&, const TrashEntry&, const TrashEntry&) {
       return std::string("\x01\x02 not a manifest {");
     },
     false, false, false},
    {"empty", [](const std::string&, const TrashEntry&, const TrashEntry&, const TrashEntry&) { return std::string(); },
     false, false, false},
};

TEST_F(TrashRecoveryTest, ADamagedManifestIsRebuiltFromTheTrashedPhotos) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.what);
    // Starts each case without an earlier damaged copy; otherwise this case's copy would be kept
    // under a numbered name.
    fs::remove_all(root_ / "data");
    const TrashEntry a = trashed("a.jpg");
    const TrashEntry b = trashed("b.jpg");
    const TrashEntry s = trashed("s.jpg", true);
    ASSERT_EQ(s.kind, TrashKind::system);
    // Its name does not begin with an entry id, so the rebuild must not take it for a trashed
    // photo.
    write_file(trash_dir_ / "notes.txt", "a file of the user's");
    const std::string damaged = c.damage(*read_file(trash_dir_ / "manifest.json"), a, b, s);
    write_file(trash_dir_ / "manifest.json", damaged);

    std::map<std::string, TrashEntry> listed;
    const std::vector<TrashEntry> rebuilt = open_trash().entries();
    for (const TrashEntry& entry : rebuilt) listed.emplace(entry.id, entry);
    EXPECT_EQ(read_file(trash_dir_ / "manifest.json.damaged"), damaged) << "kept aside";
    EXPECT_NE(read_file(trash::log_file_for(trash_dir_)).value_or("").find("manifest.json could not be read"),
              std::string::npos);
    // The files of a and b lie in the trash folder and are found there whatever the text says. The
    // file of s lies in the system Trash, so only a readable object in the damaged text can bring
    // it back.
    EXPECT_EQ(listed.size(), c.s_kept ? 3u : 2u);
    EXPECT_EQ(listed.contains(s.id), c.s_kept);
    for (const auto& [entry, placed] : {std::pair{a, c.a_placed}, std::pair{b, c.b_placed}}) {
      SCOPED_TRACE(entry.original_path);
      ASSERT_TRUE(listed.contains(entry.id));
      const TrashEntry& rebuilt = listed[entry.id];
      EXPECT_EQ(rebuilt.trashed_path, entry.trashed_path);
      EXPECT_EQ(rebuilt.kind, TrashKind::tovrin);
      EXPECT_EQ(read_file(entry.trashed_path), "bytes of " + entry.original_path.filename().native()) << "kept whole";
      if (placed) {
        // Full equality includes the time of deletion, which shows the entry came from the text
        // and not from the stored file.
        EXPECT_EQ(rebuilt, entry);
        continue;
      }
      // Without its place it can only be restored into a folder the user picks.
      EXPECT_EQ(rebuilt.original_path, entry.original_path.filename());
      // The real time went with the damaged object, so the test asks only for some time after
      // 1970.
      EXPECT_GT(rebuilt.trashed_at_unix, 0);
      auto restored = open_trash().restore(entry.id);
      ASSERT_FALSE(restored.ok());
      EXPECT_EQ(restored.error().display(), "the original location is unknown");
      EXPECT_TRUE(fs::exists(entry.trashed_path));
    }
    if (c.a_placed) {
      ASSERT_TRUE(open_trash().restore(a.id).ok());
      EXPECT_EQ(read_file(a.original_path), "bytes of a.jpg");
    }
    EXPECT_EQ(read_file(trash_dir_ / "notes.txt"), "a file of the user's") << "not listed, not touched";
  }
}

TEST_F(TrashRecoveryTest, EveryDamagedManifestIsKeptUnderItsOwnName) {
  const TrashEntry a = trashed("a.jpg");
  write_file(trash_dir_ / "manifest.json", "first damage");
  EXPECT_EQ(open_trash().entries().size(), 1u);
  // Overwrites the manifest that the first recovery rebuilt, so the second damage meets a kept
  // copy already in place and must not replace it.
  write_file(trash_dir_ / "manifest.json", "second damage");
  EXPECT_EQ(open_trash().entries().size(), 1u);
  EXPECT_EQ(read_file(trash_dir_ / "manifest.json.damaged"), "first damage");
  EXPECT_EQ(read_file(trash_dir_ / "manifest.json.damaged-2"), "second damage");
  EXPECT_EQ(read_file(a.trashed_path), "bytes of a.jpg");
}

// What the damaged text still gives: whole entry objects only.
TEST(TrashRecoveryText, OnlyWholeValidEntryObjectsAreRead) {
  // The braces in the paths stand inside strings, so a search for objects that merely counted
  // braces would cut this entry in the wrong place.
  const TrashEntry a{"0123456789ab", "/p/a {x}.jpg", "/t/0123456789ab_a {x}.jpg", 5, TrashKind::tovrin, std::nullopt};
  const TrashEntry s{"ba9876543210", "/p/s.jpg", "/T/files/s.jpg", 6, TrashKind::system, "00"};
  const std::string whole = *trash::render_manifest({a, s});
  EXPECT_EQ(trash::entries_still_readable(whole), (std::vector<TrashEntry>{a, s}));
  // The stray braces in front must not hide a. Dropping the last eight characters cuts inside the
  // bookmark "00", leaving s with an open string and no closing brace, so it is not read.
  EXPECT_EQ(trash::entries_still_readable("}{" + whole.substr(0, whole.size() - 8)), std::vector<TrashEntry>{a});
  EXPECT_EQ(trash::entries_still_readable(whole + whole), (std::vector<TrashEntry>{a, s})) << "one entry per id";
  // This object is complete JSON but no entry: its id is a number and the paths and time are
  // absent.
  EXPECT_TRUE(trash::entries_still_readable("{\"id\": 1}").empty());
}

}  // namespace
}  // namespace tovrin
