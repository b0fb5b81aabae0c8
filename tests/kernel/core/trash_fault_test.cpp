// Kills a child process at every step of trashing and restoring a photo and
// checks that the photo is always either in place or in a trash with its
// entry: no order of steps may lose a photo. Also with a second process
// trashing photos into the same trash meanwhile, whose moves must all stay
// listed, and after which the maintenance leaves nothing half-made behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "core/fault_point.h"
#include "core/trash_manager.h"
#include "fault_kill.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::killed_at;
using testing::read_file;
using testing::write_file;

const char* const kPoints[] = {"atomic_write.temporary_synced", "trash.entry_recorded", "move_file.chunk_copied",
                               "move_file.copy_durable"};
constexpr int kOccurrencesTried = 3;

std::string photo_bytes() {
  std::string bytes(3 << 20, '\0');  // several copy chunks across volumes
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 253);
  return bytes;
}

// In place, or listed in the manifest with its file in the trash.
void expect_not_lost(const fs::path& trash_dir, const fs::path& photo, const std::string& bytes,
                     const std::string& where) {
  if (read_file(photo) == bytes) return;
  auto trash = TrashManager::open(trash_dir);
  ASSERT_TRUE(trash.ok());
  for (const TrashEntry& entry : trash->entries()) {
    if (entry.original_path == photo && read_file(entry.trashed_path) == bytes) return;
  }
  ADD_FAILURE() << "photo lost when killed " << where;
}

enum class Route { application_trash, system_trash, restore };

class TrashFaultTest : public ::testing::Test {
 protected:
  // Kills every step of `route` for a photo in `photo_folder`; returns how
  // many runs were killed.
  int kill_every_step(Route route, const fs::path& photo_folder) {
    const std::string bytes = photo_bytes();
    int kills = 0;
    for (const char* point : kPoints) {
      for (int occurrence = 0; occurrence < kOccurrencesTried; ++occurrence) {
        const std::string run = std::to_string(runs_++);
        const fs::path trash_dir = root_ / run / "trash";
        const fs::path photo = photo_folder / run / "a.jpg";
        write_file(photo, bytes);
        std::string entry_id;
        if (route == Route::restore) {
          auto trashed = TrashManager::open(trash_dir)->soft_delete(photo);
          if (!trashed.ok()) {
            ADD_FAILURE() << trashed.error().display();
            return kills;
          }
          entry_id = trashed->id;
        }
        const bool killed = killed_at(
            [&] {
              auto trash = TrashManager::open(trash_dir);
              if (route == Route::restore)
                (void)trash->restore(entry_id);
              else
                (void)trash->delete_photo(photo, route == Route::system_trash);
            },
            point, occurrence);
        kills += killed;
        expect_not_lost(trash_dir, photo, bytes, std::string("at ") + point + " #" + std::to_string(occurrence));
      }
    }
    return kills;
  }

  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "xdg").native()};
  int runs_ = 0;
};

// The trash maintenance of the library's calls: the listing's sweep, then the
// removal of the entries of moves cut short (their photos still in place).
void run_maintenance(const fs::path& trash_dir) {
  auto trash = TrashManager::open(trash_dir);
  ASSERT_TRUE(trash.ok());
  trash->remove_stale_temporary_files();
  std::vector<std::string> cut_short;
  for (const TrashEntry& entry : trash->entries()) {
    if (fs::is_regular_file(entry.original_path)) cut_short.push_back(entry.id);
  }
  ASSERT_TRUE(trash->remove_entries(cut_short).ok());
}

// No temporary manifest in the trash folder, no .trashinfo without its item.
void expect_nothing_half_made(const fs::path& trash_dir, const fs::path& system_trash, const std::string& where) {
  for (const auto& item : fs::directory_iterator(trash_dir)) {
    EXPECT_FALSE(item.path().filename().native().starts_with(".manifest.json.tmp-"))
        << item.path() << " left " << where;
  }
  std::error_code ignored;
  for (fs::directory_iterator it(system_trash / "info", ignored), end; !ignored && it != end; it.increment(ignored)) {
    const std::string name = it->path().filename().native();
    EXPECT_TRUE(testing::exists_no_follow(system_trash / "files" / name.substr(0, name.size() - 10)))
        << name << " without its item " << where;
  }
}

TEST_F(TrashFaultTest, KillingOneOfTwoProcessesLosesNothingOfEither) {
  constexpr int kSteadyPhotos = 8;
  const std::string bytes = photo_bytes();
  for (const Route route : {Route::application_trash, Route::system_trash}) {
    for (const char* point : kPoints) {
      for (int occurrence = 0; occurrence < kOccurrencesTried; ++occurrence) {
        const std::string where = std::string("at ") + point + " #" + std::to_string(occurrence) +
                                  (route == Route::system_trash ? " (system Trash)" : "");
        const std::string run = std::to_string(runs_++);
        const fs::path trash_dir = root_ / run / "trash";
        const fs::path photo = root_ / "photos" / run / "a.jpg";
        write_file(photo, bytes);
        std::vector<fs::path> steady;
        for (int index = 0; index < kSteadyPhotos; ++index) {
          steady.push_back(root_ / "photos" / run / "steady" / (std::to_string(index) + ".jpg"));
          write_file(steady.back(), "steady " + std::to_string(index));
        }
        const bool to_system_trash = route == Route::system_trash;
        const pid_t steady_child = ::fork();
        if (steady_child == 0) {
          int failures = 0;
          for (const fs::path& path : steady) {
            auto trash = TrashManager::open(trash_dir);
            failures += !trash.ok() || !trash->delete_photo(path, to_system_trash).ok();
          }
          ::_exit(failures == 0 ? 0 : 1);
        }
        killed_at([&] { (void)TrashManager::open(trash_dir)->delete_photo(photo, to_system_trash); }, point,
                  occurrence);
        int status = 0;
        ::waitpid(steady_child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's moves " << where;

        expect_not_lost(trash_dir, photo, bytes, where);
        run_maintenance(trash_dir);
        expect_not_lost(trash_dir, photo, bytes, where + " and the maintenance");
        expect_nothing_half_made(trash_dir, root_ / "xdg/Trash", where);
        std::vector<TrashEntry> listed = TrashManager::open(trash_dir)->entries();
        for (int index = 0; index < kSteadyPhotos; ++index) {
          const auto found = std::find_if(listed.begin(), listed.end(), [&](const TrashEntry& entry) {
            return entry.original_path == steady[index];
          });
          ASSERT_NE(found, listed.end()) << steady[index] << " unlisted " << where;
          ASSERT_TRUE(TrashManager::open(trash_dir)->restore(found->id).ok());
          EXPECT_EQ(read_file(steady[index]), "steady " + std::to_string(index)) << where;
        }
      }
    }
  }
}

TEST_F(TrashFaultTest, KillingAnApplicationTrashMoveLosesNothing) {
  EXPECT_GE(kill_every_step(Route::application_trash, root_ / "photos"), 2);
}

TEST_F(TrashFaultTest, KillingASystemTrashMoveLosesNothing) {
  EXPECT_GE(kill_every_step(Route::system_trash, root_ / "photos"), 2);
}

TEST_F(TrashFaultTest, KillingARestoreLosesNothing) { EXPECT_GE(kill_every_step(Route::restore, root_ / "photos"), 1); }

// A batch of photos, and then its restore, killed at every step: the batch's one manifest
// write, each move, each point between a move and the folders' sync, and between the restore's
// moves and its one save. Each photo stays in place or in a trash with its entry, and the
// maintenance leaves nothing half-made.
TEST_F(TrashFaultTest, KillingABatchAtEveryStepLosesNothing) {
  const char* const points[] = {"atomic_write.temporary_synced", "trash.batch_recorded", "trash.entry_recorded",
                                "trash.moved_before_sync", "trash.restored_before_save"};
  constexpr int kPhotos = 3;
  const std::string bytes = photo_bytes();
  int kills = 0;
  for (const bool to_system_trash : {false, true}) {
    for (const bool restoring : {false, true}) {
      for (const char* point : points) {
        for (int occurrence = 0; occurrence < kPhotos; ++occurrence) {
          const std::string where = std::string("at ") + point + " #" + std::to_string(occurrence) +
                                    (to_system_trash ? " (system Trash)" : "") + (restoring ? " restoring" : "");
          const std::string run = std::to_string(runs_++);
          const fs::path trash_dir = root_ / run / "trash";
          std::vector<fs::path> photos;
          for (int index = 0; index < kPhotos; ++index) {
            photos.push_back(root_ / "photos" / run / (std::to_string(index) + ".jpg"));
            write_file(photos.back(), bytes);
          }
          std::vector<std::string> ids;
          if (restoring) {
            for (auto& trashed : TrashManager::open(trash_dir)->delete_photos(photos, to_system_trash)) {
              ASSERT_TRUE(trashed.ok()) << trashed.error().display();
              ids.push_back(trashed->entry.id);
            }
          }
          kills += killed_at(
              [&] {
                auto trash = TrashManager::open(trash_dir);
                if (restoring)
                  (void)trash->restore_all(ids);
                else
                  (void)trash->delete_photos(photos, to_system_trash);
              },
              point, occurrence);
          for (const fs::path& photo : photos) expect_not_lost(trash_dir, photo, bytes, where);
          run_maintenance(trash_dir);
          for (const fs::path& photo : photos) expect_not_lost(trash_dir, photo, bytes, where + " and the maintenance");
          expect_nothing_half_made(trash_dir, root_ / "xdg/Trash", where);
        }
      }
    }
  }
  // Trashing: the one save, the point after it, every move and every point before the sync,
  // in both trashes; restoring: the one save and the point before it.
  EXPECT_GE(kills, 2 * (2 + 2 * kPhotos) + 2 * 2);
}

// A batch killed after its entries were saved and before its .trashinfo files were written
// leaves entries whose names in the system Trash nothing on disk claims. A later batch, run
// before the maintenance, must not take those names: the entry of the photo still in place
// would then list the other photo, and the maintenance could no longer tell it was cut short.
TEST_F(TrashFaultTest, ANameOfAMoveCutShortIsNotGivenToTheNextPhoto) {
  const fs::path trash_dir = root_ / "trash";
  const fs::path first = root_ / "photos/first/a.jpg";
  const fs::path second = root_ / "photos/second/a.jpg";
  write_file(first, "first");
  write_file(second, "second");
  ASSERT_TRUE(
      killed_at([&] { (void)TrashManager::open(trash_dir)->delete_photos({first}, true); }, "trash.batch_recorded", 0));
  const std::vector<TrashEntry> cut_short = TrashManager::open(trash_dir)->entries();
  ASSERT_EQ(cut_short.size(), 1u);
  ASSERT_EQ(cut_short.front().kind, TrashKind::system);

  auto results = TrashManager::open(trash_dir)->delete_photos({second}, true);
  ASSERT_TRUE(results.front().ok()) << results.front().error().display();
  EXPECT_NE(results.front()->entry.trashed_path, cut_short.front().trashed_path);

  run_maintenance(trash_dir);
  const std::vector<TrashEntry> left = TrashManager::open(trash_dir)->entries();
  ASSERT_EQ(left.size(), 1u) << "the entry cut short is cleared, the other stays";
  EXPECT_EQ(left.front().original_path, second);
  ASSERT_TRUE(TrashManager::open(trash_dir)->restore(left.front().id).ok());
  EXPECT_EQ(read_file(first), "first");
  EXPECT_EQ(read_file(second), "second");
  expect_nothing_half_made(trash_dir, root_ / "xdg/Trash", "after the second batch");
}

TEST_F(TrashFaultTest, KillingAMoveAcrossVolumesLosesNothing) {
  TOVRIN_TMPFS_OR_SKIP(volume, root_ / "volume", 64 << 20);
  EXPECT_GE(kill_every_step(Route::application_trash, volume->path()), 6);
  EXPECT_GE(kill_every_step(Route::restore, volume->path()), 4);
}

}  // namespace
}  // namespace tovrin
