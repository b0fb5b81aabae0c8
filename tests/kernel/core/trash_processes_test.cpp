// Several processes working on one application trash at once: every move of
// each is listed afterwards and restores byte for byte, a manager opened before
// another process changed the manifest keeps that process's entries, and a
// trash held elsewhere for too long is refused with a declared error.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "core/trash_lock.h"
#include "core/trash_manager.h"
#include "support/temp_dir.h"
#include "trash_test_support.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_file;
using testing::write_file;

// Runs `body` in a forked child; answers its exit status (0: all went well).
pid_t start_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  return child;
}

int exit_status_of(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

class TrashProcessesTest : public ::testing::Test {
 protected:
  fs::path photo_of(int process, int index) const {
    return root_ / "photos" / std::to_string(process) / ("IMG_" + std::to_string(index) + ".jpg");
  }
  static std::string bytes_of(int process, int index) {
    return "photo " + std::to_string(index) + " of process " + std::to_string(process);
  }
  TrashManager open_trash() {
    auto trash = TrashManager::open(trash_dir_);
    EXPECT_TRUE(trash.ok()) << trash.error().display();
    return std::move(trash).value();
  }

  testing::TempDir root_;
  testing::ScopedEnv home_{"HOME", (root_ / "home").native()};
  testing::ScopedEnv data_home_{"XDG_DATA_HOME", (root_ / "home/.local/share").native()};
  fs::path trash_dir_ = root_ / "data/Tovrin/trash";
};

TEST_F(TrashProcessesTest, TwoProcessesMovingAtOnceKeepEveryEntry) {
  constexpr int kProcesses = 2;
  constexpr int kPhotosEach = 300;
  struct Route {
    const char* name;
    bool prefer_system_trash;
  };
  for (const Route route : {Route{"application trash", false}, Route{"system trash", true}}) {
    SCOPED_TRACE(route.name);
    for (int process = 0; process < kProcesses; ++process) {
      for (int index = 0; index < kPhotosEach; ++index) write_file(photo_of(process, index), bytes_of(process, index));
    }
    // Each move opens its own manager, as each call of the library does.
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
      children.push_back(start_child([&, process] {
        int failures = 0;
        for (int index = 0; index < kPhotosEach; ++index) {
          auto trash = TrashManager::open(trash_dir_);
          failures += !trash.ok() || !trash->delete_photo(photo_of(process, index), route.prefer_system_trash).ok();
        }
        return failures == 0 ? 0 : 1;
      }));
    }
    for (const pid_t child : children) ASSERT_EQ(exit_status_of(child), 0) << "every move succeeded";

    const std::vector<TrashEntry> listed = open_trash().entries();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kProcesses * kPhotosEach));
    for (const TrashEntry& entry : listed) {
      ASSERT_TRUE(open_trash().restore(entry.id).ok()) << entry.original_path;
    }
    for (int process = 0; process < kProcesses; ++process) {
      for (int index = 0; index < kPhotosEach; ++index) {
        ASSERT_EQ(read_file(photo_of(process, index)), bytes_of(process, index)) << photo_of(process, index);
      }
    }
    EXPECT_TRUE(open_trash().entries().empty());
  }
}

// The process keeps the manifest it wrote last; a manager opened before
// another process wrote the file works on what the file holds by then.
TEST_F(TrashProcessesTest, AManagerOpenedBeforeAnotherProcessWroteKeepsItsEntries) {
  write_file(photo_of(0, 0), "early");
  write_file(photo_of(1, 0), "theirs");
  auto first = open_trash().soft_delete(photo_of(0, 0));
  ASSERT_TRUE(first.ok());
  TrashManager early = open_trash();

  ASSERT_EQ(exit_status_of(start_child([&] {
              auto trash = TrashManager::open(trash_dir_);
              return trash.ok() && trash->soft_delete(photo_of(1, 0)).ok() ? 0 : 1;
            })),
            0);
  write_file(photo_of(0, 1), "later");
  auto later = early.soft_delete(photo_of(0, 1));
  ASSERT_TRUE(later.ok());
  std::map<fs::path, std::string> trashed;
  const std::vector<TrashEntry> listed = open_trash().entries();
  for (const TrashEntry& entry : listed) trashed[entry.original_path] = *read_file(entry.trashed_path);
  EXPECT_EQ(trashed, (std::map<fs::path, std::string>{
                         {photo_of(0, 0), "early"}, {photo_of(1, 0), "theirs"}, {photo_of(0, 1), "later"}}));

  ASSERT_TRUE(early.restore(first->id).ok());
  EXPECT_EQ(open_trash().entries().size(), 2u) << "the restore kept the other process's entry";
}

TEST_F(TrashProcessesTest, ATrashHeldElsewhereIsRefusedWithADeclaredError) {
  auto opened = TrashManager::open(trash_dir_, 50ms);
  ASSERT_TRUE(opened.ok());
  write_file(photo_of(0, 0), "photo");
  EXPECT_EQ(TrashLock::file_for(trash_dir_), root_ / "data/Tovrin/trash.lock");
  {
    auto held = TrashLock::acquire(TrashLock::file_for(trash_dir_), 0ms);
    ASSERT_TRUE(held.ok());
    auto busy = TrashManager::open(trash_dir_, 50ms);
    ASSERT_FALSE(busy.ok());
    EXPECT_TRUE(is_trash_busy(busy.error()));
    EXPECT_EQ(busy.error().display(), "the trash is in use by another process");
    auto refused = opened->soft_delete(photo_of(0, 0));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(is_trash_busy(refused.error()));
    EXPECT_EQ(read_file(photo_of(0, 0)), "photo") << "nothing moved";
  }
  EXPECT_TRUE(opened->soft_delete(photo_of(0, 0)).ok()) << "released with its holder";
}

}  // namespace
}  // namespace tovrin
