/*
 * Checks that thumbnails gathered in a batch reach their final names whole, and only once their
 * group is flushed. Adding a thumbnail writes a temporary file; a full group, finish() or the
 * batch's destruction moves the waiting ones into place. One test forks a child that exits at a
 * chosen fault point, then inspects the folder from the parent and completes it with a second
 * batch. The last test covers the scopes that direct written thumbnails to a batch.
 */
#include "analysis/thumbnail_batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/thumbnail_writer.h"
#include "core/fault_point.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;
using thumbnail_writer::ThumbnailBatch;
using thumbnail_writer::ThumbnailBatchScope;

// The text stands in for JPEG data, since these tests only compare the bytes that come back.
std::vector<uint8_t> batch_jpeg_bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The names in `dir`, in order.
std::vector<std::string> batch_folder_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so the names are sorted to be comparable with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Temporary files are recognised by their leading dot; the thumbnails in these tests have names
// without one.
size_t batch_temporaries_in(const std::filesystem::path& dir) {
  size_t count = 0;
  for (const std::string& name : batch_folder_names(dir)) count += name.starts_with(".") ? 1 : 0;
  return count;
}

// Nothing is under a thumbnail's name before its group is flushed, so a crash
// can leave temporary files only; a full group, or the batch's end, puts every
// waiting thumbnail in place whole.
TEST(ThumbnailBatch, ThumbnailsAppearWholeOnlyOnceTheirGroupIsFlushed) {
  TempDir dir;
  ThumbnailBatch batch(3);
  struct Step {
    const char* name;
    size_t placed_after;  // thumbnails under their names after this step
    size_t temporaries_after;
  };
  // With groups of three, a and b wait as temporaries, c fills the group and all three are placed,
  // and d starts a new group that waits until finish().
  const Step steps[] = {{"a.jpg", 0, 1}, {"b.jpg", 0, 2}, {"c.jpg", 3, 0}, {"d.jpg", 3, 1}};
  for (const Step& step : steps) {
    ASSERT_TRUE(batch.add(batch_jpeg_bytes(std::string("bytes of ") + step.name), dir / step.name)) << step.name;
    EXPECT_EQ(batch_folder_names(dir.path()).size() - batch_temporaries_in(dir.path()), step.placed_after) << step.name;
    EXPECT_EQ(batch_temporaries_in(dir.path()), step.temporaries_after) << step.name;
  }
  batch.finish();
  EXPECT_EQ(batch_folder_names(dir.path()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  for (const char* name : {"a.jpg", "d.jpg"})
    EXPECT_EQ(testing::file_contents(dir / name), std::string("bytes of ") + name);
}

// A process killed at any step of a batch leaves each thumbnail whole under
// its name or not there at all, and the next batch writes the missing ones.
TEST(ThumbnailBatch, AProcessKilledAtAnyStepLeavesOnlyWholeThumbnails) {
  struct Case {
    const char* point;
    int reached;  // the point's reach that ends the process
    size_t placed;
  };
  // Even after the third write nothing is placed, and the same holds at the sync point. Renames
  // then go one at a time, so stopping at the second leaves two thumbnails placed.
  const Case cases[] = {
      {"thumbnail_batch.written", 1, 0}, {"thumbnail_batch.written", 3, 0}, {"thumbnail_batch.synced", 1, 0},
      {"thumbnail_batch.renamed", 1, 1}, {"thumbnail_batch.renamed", 2, 2},
  };
  const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point) + " #" + std::to_string(c.reached));
    TempDir dir;
    // Static, so the hook's captureless lambda can reach them. Both are set again for each case
    // before the fork, and the child counts in its own copy.
    static const Case* killing;
    static int reached;
    killing = &c;
    reached = 0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Installed in the child only, so the parent's later batch runs to its end.
      fault::set_hook_for_testing([](std::string_view point) {
        // _exit runs no destructors, so the batch cannot place its waiting thumbnails on the way
        // out, just as in a killed process.
        if (point == killing->point && ++reached == killing->reached) _exit(0);
      });
      // The group size equals the number of thumbnails, so the last add flushes and reaches the
      // sync and rename points without finish().
      ThumbnailBatch batch(names.size());
      for (const std::string& name : names) batch.add(batch_jpeg_bytes("bytes of " + name), dir / name);
      // Tells the parent that the point was never reached, and keeps the child from running on
      // into the rest of the test program.
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the batch never reached the point";
    size_t placed = 0;
    for (const std::string& name : names) {
      if (!std::filesystem::exists(dir / name)) continue;
      ++placed;
      EXPECT_EQ(testing::file_contents(dir / name), "bytes of " + name);
    }
    EXPECT_EQ(placed, c.placed);
    // Works in the same folder, where temporaries of the ended process may remain; they must not
    // keep the missing thumbnails from being written.
    ThumbnailBatch again;
    for (const std::string& name : names) {
      if (!thumbnail_writer::anything_at(dir / name)) again.add(batch_jpeg_bytes("bytes of " + name), dir / name);
    }
    again.finish();
    for (const std::string& name : names) EXPECT_EQ(testing::file_contents(dir / name), "bytes of " + name);
  }
}

TEST(ThumbnailBatch, AnEndedBatchPutsWhatWaitsInPlace) {
  TempDir dir;
  {
    ThumbnailBatch batch;
    ASSERT_TRUE(batch.add(batch_jpeg_bytes("x"), dir / "a.jpg"));
    // Still waiting after one add, so the default group holds more than one thumbnail and the
    // destructor is what places it.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
  }
  EXPECT_EQ(batch_folder_names(dir.path()), std::vector<std::string>{"a.jpg"});
}

TEST(ThumbnailBatch, AThumbnailThatCannotBeWrittenLeavesNothing) {
  TempDir dir;
  ThumbnailBatch batch;
  // The failed add must neither create the folder nor spoil the batch: the next thumbnail is still
  // accepted and placed, and it is the sole entry left.
  EXPECT_FALSE(batch.add(batch_jpeg_bytes("x"), dir / "missing folder" / "a.jpg"));
  ASSERT_TRUE(batch.add(batch_jpeg_bytes("y"), dir / "b.jpg"));
  batch.finish();
  EXPECT_EQ(batch_folder_names(dir.path()), std::vector<std::string>{"b.jpg"});
}

// The thread's innermost scope takes the thumbnails; without one each is
// flushed and put in place as it is written.
TEST(ThumbnailBatch, ScopesChooseWhereThumbnailsAreWritten) {
  TempDir dir;
  // Declared before the scopes so that both batches outlive them; leaving a scope restores the
  // previous batch but does not flush the one it named.
  ThumbnailBatch outer, inner;
  EXPECT_EQ(thumbnail_writer::current_batch(), nullptr);
  {
    const ThumbnailBatchScope outer_scope(outer);
    {
      const ThumbnailBatchScope inner_scope(inner);
      EXPECT_EQ(thumbnail_writer::current_batch(), &inner);
      ASSERT_TRUE(thumbnail_writer::write_thumbnail_file(batch_jpeg_bytes("i"), dir / "inner.jpg"));
    }
    EXPECT_EQ(thumbnail_writer::current_batch(), &outer);
    ASSERT_TRUE(thumbnail_writer::write_thumbnail_file(batch_jpeg_bytes("o"), dir / "outer.jpg"));
  }
  EXPECT_EQ(thumbnail_writer::current_batch(), nullptr);
  ASSERT_TRUE(thumbnail_writer::write_thumbnail_file(batch_jpeg_bytes("n"), dir / "now.jpg"));
  // Two temporaries, one waiting in each batch, plus now.jpg, which was written with no scope and
  // is already in place.
  EXPECT_EQ(batch_folder_names(dir.path()).size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(dir / "now.jpg"));
  inner.finish();
  EXPECT_EQ(testing::file_contents(dir / "inner.jpg"), "i");
  // Finishing the inner batch leaves the outer one's thumbnail waiting, as each batch flushes its
  // own group.
  EXPECT_FALSE(std::filesystem::exists(dir / "outer.jpg"));
  outer.finish();
  EXPECT_EQ(testing::file_contents(dir / "outer.jpg"), "o");
}

}  // namespace
}  // namespace tovrin
