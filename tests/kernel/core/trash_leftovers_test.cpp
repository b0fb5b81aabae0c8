// What a process killed half-way through a trash move leaves, and what the
// trash maintenance (the listing's sweep, then the removal of the entries of
// moves cut short) clears: only files whose names prove them the library's own
// temporaries or half-made entries, never another program's or the user's.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>

#include "core/trash_info_file.h"
#include "core/trash_manager.h"
#include "core/trash_manifest.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Public: the table's makers below set up each case in it.
class TrashLeftoversTest : public ::testing::Test {
 public:
  TrashManager open_trash() {
    auto trash = TrashManager::open(trash_dir_);
    EXPECT_TRUE(trash.ok()) << trash.error().display();
    return std::move(trash).value();
  }
  fs::path photo(const std::string& name) {
    write_file(root_ / "photos" / name, "bytes of " + name);
    return root_ / "photos" / name;
  }
  // Leaves what a move into the system Trash killed before the photo moved
  // leaves: its entry, and the .trashinfo the library wrote for it (or, with
  // `info_text`, another text). Answers the entry.
  TrashEntry record_half_made_move(const fs::path& photo, std::optional<std::string> info_text = std::nullopt) {
    const fs::path trash = root_ / "home/.local/share/Trash";
    const std::string name = photo.filename().native();
    write_file(trash / "info" / (name + ".trashinfo"),
               info_text.value_or(system_trash::trash_info_text(fs::canonical(photo).native(), std::time(nullptr))));
    fs::create_directories(trash / "files");
    std::vector<TrashEntry> entries = open_trash().entries();
    entries.push_back({"0123456789ab", photo, trash / "files" / name, 1, TrashKind::system, std::nullopt});
    write_file(trash_dir_ / "manifest.json", *trash::render_manifest(entries));
    return entries.back();
  }
  fs::path info_of(const TrashEntry& entry) const {
    return entry.trashed_path.parent_path().parent_path() / "info" /
           (entry.trashed_path.filename().native() + ".trashinfo");
  }

  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "home/.local/share").native()};
  fs::path trash_dir_ = root_ / "data/Tovrin/trash";
};

struct Leftover {
  const char* what;
  // Makes the leftover; answers its path and the id of the entry the
  // maintenance removes as a move cut short, if any.
  std::function<std::pair<fs::path, std::optional<std::string>>(TrashLeftoversTest&)> make;
  bool removed;
};

struct LeftoverMakers {
  static std::pair<fs::path, std::optional<std::string>> fresh_temporary_manifest(TrashLeftoversTest& t) {
    const fs::path file = t.trash_dir_ / ".manifest.json.tmp-4242-0";
    write_file(file, "[\n  {");
    return {file, std::nullopt};
  }
  static std::pair<fs::path, std::optional<std::string>> info_of_a_move_cut_short(TrashLeftoversTest& t) {
    const TrashEntry entry = t.record_half_made_move(t.photo("cut.jpg"));
    return {t.info_of(entry), entry.id};
  }
  static std::pair<fs::path, std::optional<std::string>> info_of_a_photo_in_the_trash(TrashLeftoversTest& t) {
    auto moved = t.open_trash().delete_photo(t.photo("moved.jpg"), true);
    EXPECT_TRUE(moved.ok() && moved->entry.kind == TrashKind::system);
    return {t.info_of(moved->entry), moved->entry.id};
  }
  static std::pair<fs::path, std::optional<std::string>> info_naming_another_path(TrashLeftoversTest& t) {
    const TrashEntry entry =
        t.record_half_made_move(t.photo("other.jpg"), "[Trash Info]\nPath=/elsewhere/other.jpg\nDeletionDate=x\n");
    return {t.info_of(entry), entry.id};
  }
  static std::pair<fs::path, std::optional<std::string>> info_of_another_program(TrashLeftoversTest& t) {
    const fs::path info = t.root_ / "home/.local/share/Trash/info/theirs.jpg.trashinfo";
    write_file(info, "[Trash Info]\nPath=" + (t.root_ / "photos/theirs.jpg").native() + "\nDeletionDate=x\n");
    t.photo("theirs.jpg");
    return {info, std::nullopt};
  }
  static std::pair<fs::path, std::optional<std::string>> undotted_temporary_name(TrashLeftoversTest& t) {
    const fs::path file = t.trash_dir_ / "manifest.json.tmp-1-1";
    write_file(file, "the user's");
    return {file, std::nullopt};
  }
};

const Leftover kLeftovers[] = {
    {"temporary manifest of a killed write, however fresh", &LeftoverMakers::fresh_temporary_manifest, true},
    {".trashinfo of a system-Trash move cut short", &LeftoverMakers::info_of_a_move_cut_short, true},
    {".trashinfo of a photo that is in the Trash", &LeftoverMakers::info_of_a_photo_in_the_trash, false},
    {".trashinfo of an entry naming another path", &LeftoverMakers::info_naming_another_path, false},
    {".trashinfo of another program", &LeftoverMakers::info_of_another_program, false},
    {"a file named like a temporary manifest without its dot", &LeftoverMakers::undotted_temporary_name, false},
};

TEST_F(TrashLeftoversTest, TheMaintenanceClearsOnlyTheLibrarysOwnLeftovers) {
  for (const Leftover& leftover : kLeftovers) {
    SCOPED_TRACE(leftover.what);
    fs::remove_all(root_ / "data");
    const auto [path, cut_short] = leftover.make(*this);
    ASSERT_TRUE(testing::exists_no_follow(path));
    open_trash().remove_stale_temporary_files();
    if (cut_short) {
      ASSERT_TRUE(open_trash().remove_entries({*cut_short}).ok());
    }
    EXPECT_EQ(testing::exists_no_follow(path), !leftover.removed);
  }
  for (const char* name : {"cut.jpg", "moved.jpg", "other.jpg", "theirs.jpg"}) {
    EXPECT_TRUE(fs::exists(root_ / "photos" / name) || fs::exists(root_ / "home/.local/share/Trash/files" / name))
        << name << " stays whole where it is";
  }
}

}  // namespace
}  // namespace tovrin
