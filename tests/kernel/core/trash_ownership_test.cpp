// A trash entry deletes, or restores, only the one file the trash stored for
// it: directly in the trash folder under "<its id>_<name>". An entry of a
// damaged or edited manifest that names any other file is refused and logged,
// stays listed, and the file it names stays whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/trash_log.h"
#include "core/trash_manager.h"
#include "core/trash_manifest.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

class TrashOwnershipTest : public ::testing::Test {
 protected:
  TrashManager open_trash() {
    auto trash = TrashManager::open(trash_dir_);
    EXPECT_TRUE(trash.ok()) << trash.error().display();
    return std::move(trash).value();
  }
  TrashEntry trashed(const std::string& name) {
    write_file(root_ / "photos" / name, "bytes of " + name);
    auto entry = open_trash().soft_delete(root_ / "photos" / name);
    EXPECT_TRUE(entry.ok());
    return *entry;
  }
  void write_manifest(const std::vector<TrashEntry>& entries) {
    write_file(trash_dir_ / "manifest.json", *trash::render_manifest(entries));
  }

  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "home/.local/share").native()};
  fs::path trash_dir_ = root_ / "data/Tovrin/trash";
};

// An entry `forged` that names `victim` (which holds `victim_bytes`) beside the
// genuine entry `own`; the action is asked for the forged entry's id.
struct ForgedCase {
  const char* what;
  std::function<fs::path(const TrashEntry& own, const fs::path& trash_dir)> victim;
  bool same_id_as_own = false;  // a second entry under the genuine entry's id
};

const ForgedCase kForged[] = {
    {"another entry's stored file", [](const TrashEntry& own, const fs::path&) { return own.trashed_path; }},
    {"the manifest itself", [](const TrashEntry&, const fs::path& dir) { return dir / "manifest.json"; }},
    {"the manifest through a detour",
     [](const TrashEntry&, const fs::path& dir) { return dir / "sub" / ".." / "manifest.json"; }},
    {"the trash's lock file", [](const TrashEntry&, const fs::path& dir) { return dir.parent_path() / "trash.lock"; }},
    {"a stored name of its id in a subfolder",
     [](const TrashEntry&, const fs::path& dir) { return dir / "sub" / "ffffffffffff_x.jpg"; }},
    {"a photo outside the trash folder",
     [](const TrashEntry&, const fs::path& dir) { return dir.parent_path().parent_path() / "precious.jpg"; }},
    {"the file of a genuine entry with the same id that stays",
     [](const TrashEntry& own, const fs::path&) { return own.trashed_path; }, true},
};

enum class Action { remove, empty, restore };

TEST_F(TrashOwnershipTest, AnEntryNamingAnotherFileDeletesAndMovesNothing) {
  for (const Action action : {Action::remove, Action::empty, Action::restore}) {
    for (const ForgedCase& c : kForged) {
      const std::string name = std::string(c.what) + (action == Action::remove  ? " (remove)"
                                                      : action == Action::empty ? " (empty)"
                                                                                : " (restore)");
      SCOPED_TRACE(name);
      fs::remove_all(root_ / "data");
      const TrashEntry own = trashed("own.jpg");
      const fs::path victim = c.victim(own, trash_dir_);
      TrashEntry forged{c.same_id_as_own ? own.id : "ffffffffffff",
                        root_ / "photos/forged.jpg",
                        victim,
                        1,
                        TrashKind::tovrin,
                        std::nullopt};
      // The genuine entry comes second when both share an id, so the forged
      // one is the first the id finds.
      const std::vector<TrashEntry> listed = c.same_id_as_own ? std::vector{forged, own} : std::vector{own, forged};
      write_manifest(listed);
      if (victim.filename() != "manifest.json" && !fs::exists(victim)) write_file(victim, "not the trash's to delete");
      const std::optional<std::string> victim_bytes = read_file(victim);

      switch (action) {
        case Action::remove:
          ASSERT_TRUE(open_trash().remove_entries({forged.id}).ok());
          break;
        case Action::empty:
          if (c.same_id_as_own) continue;  // both are the genuine entry's to empty
          ASSERT_TRUE(open_trash().empty_trash().ok());
          break;
        case Action::restore:
          if (c.same_id_as_own) continue;  // the id restores the genuine entry
          EXPECT_FALSE(open_trash().restore(forged.id).ok());
          EXPECT_FALSE(fs::exists(forged.original_path)) << "nothing moved to its original place";
          break;
      }
      // Emptying deletes the genuine entry's own file, whoever else names it.
      const bool emptied_by_its_owner = action == Action::empty && victim == own.trashed_path;
      if (victim.filename() != "manifest.json" && !emptied_by_its_owner) {
        EXPECT_EQ(read_file(victim), victim_bytes) << "the named file stays";
      }
      const std::vector<TrashEntry> left = open_trash().entries();
      EXPECT_NE(std::find(left.begin(), left.end(), forged), left.end()) << "the refused entry stays listed";
      EXPECT_NE(read_file(trash::log_file_for(trash_dir_)).value_or("").find("refused to"), std::string::npos)
          << "logged";
      if (action == Action::empty) {
        EXPECT_FALSE(fs::exists(own.trashed_path)) << "the genuine entry's own file goes";
      }
    }
  }
}

// Entries the trash made itself still delete their files, whatever their
// paths' spelling.
TEST_F(TrashOwnershipTest, OwnStoredFilesAreStillDeleted) {
  TrashEntry plain = trashed("a.jpg");
  TrashEntry spelt = trashed("b.jpg");
  spelt.trashed_path = trash_dir_ / "." / spelt.trashed_path.filename();
  write_manifest({plain, spelt});
  ASSERT_TRUE(open_trash().empty_trash().ok());
  EXPECT_FALSE(fs::exists(plain.trashed_path));
  EXPECT_FALSE(fs::exists(spelt.trashed_path));
  EXPECT_TRUE(open_trash().entries().empty());
}

}  // namespace
}  // namespace tovrin
