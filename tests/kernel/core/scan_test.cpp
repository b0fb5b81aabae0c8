#include "core/scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/app_data.h"
#include "support/mode_bits.h"
#include "support/temp_dir.h"

namespace tovrin::scan {
namespace {

using testing::TempDir;
using testing::write_file;

// Paths of the records relative to `root`, sorted (the walk's order is the file system's).
std::vector<std::string> relative_paths(const std::vector<FileRecord>& records, const std::filesystem::path& root) {
  std::vector<std::string> paths;
  for (const FileRecord& r : records) paths.push_back(std::filesystem::relative(r.path, root).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Removes the chain of `levels` nested folders named `name` below the open folder `fd`, deepest
// first, through descriptors (its full path is longer than the system takes).
void remove_below(int fd, const std::string& name, int levels) {
  if (levels == 0) return;
  const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
  if (child < 0) return;
  remove_below(child, name, levels - 1);
  ::close(child);
  ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
}

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The walk skips the data folder and home trash under XDG_DATA_HOME: point it into the tree.
    setenv("XDG_DATA_HOME", (dir_ / "tree" / "xdg").c_str(), 1);
    const auto t = dir_ / "tree";
    for (const char* file : {"IMG_1.JPG",
                             "a.jpeg",
                             "b.png",
                             "c.heic",
                             "d.HEIF",
                             "e.tif",
                             "f.tiff",
                             "g.webp",
                             "h.bmp",
                             "i.NEF",
                             "j.dng",
                             "k.cr3",
                             "._IMG_1.jpg",
                             "IMG_1",
                             ".jpg",
                             "notes.txt",
                             "sub/deep/x.jpg",
                             "sub/y.png",
                             "Vacation.PhotosLibrary/inner.jpg",
                             "Old.APLIBRARY/inner.jpg",
                             ".Trash/t.jpg",
                             ".TRASHES/t.jpg",
                             "$Recycle.Bin/t.jpg",
                             ".TOVRIN_TRASH/t.jpg",
                             ".Trash-1000/files/t.jpg",
                             "xdg/Trash/files/t.jpg",
                             "xdg/tovrin/Tovrin/thumbnails/t.jpg",
                             "xdg/tovrin/Tovrin/trash/t.jpg"}) {
      write_file(t / file, "data");
    }
    std::filesystem::create_symlink(t / "b.png", t / "link.png");
    std::filesystem::create_symlink(t / "sub", t / "linked-folder");
  }

  TempDir dir_;
};

TEST_F(ScanTest, TakesPhotoFilesAndSkipsEverythingElse) {
  auto records = iter_photos(dir_ / "tree", true, FormatSwitches{});
  EXPECT_EQ(relative_paths(records, dir_ / "tree"),
            (std::vector<std::string>{"IMG_1.JPG", "a.jpeg", "b.png", "c.heic", "d.HEIF", "e.tif", "f.tiff", "g.webp",
                                      "h.bmp", "i.NEF", "j.dng", "k.cr3", "sub/deep/x.jpg", "sub/y.png"}));
  for (const FileRecord& r : records) {
    EXPECT_FALSE(r.error.has_value()) << r.path;
    EXPECT_EQ(r.size, 4u);
    struct stat st {};
    ASSERT_EQ(::stat(r.path.c_str(), &st), 0);
    EXPECT_EQ(r.device, uint64_t(st.st_dev)) << r.path;
    EXPECT_EQ(r.inode, uint64_t(st.st_ino)) << r.path;
    EXPECT_FALSE(r.is_dataless);
    const bool raw = r.extension == "nef" || r.extension == "dng" || r.extension == "cr3";
    EXPECT_EQ(r.is_raw, raw) << r.path;
  }
  auto jpg = std::find_if(records.begin(), records.end(), [](auto& r) { return r.path.filename() == "IMG_1.JPG"; });
  ASSERT_NE(jpg, records.end());
  EXPECT_EQ(jpg->extension, "jpg");
}

TEST_F(ScanTest, FormatSwitchesSelectExtensions) {
  struct Case {
    const char* name;
    FormatSwitches formats;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"raw only", {false, false, false, false, false, false, true}, {"i.NEF", "j.dng", "k.cr3"}},
      {"jpeg only", {true, false, false, false, false, false, false}, {"IMG_1.JPG", "a.jpeg", "sub/deep/x.jpg"}},
      {"heic and bmp", {false, false, true, false, false, true, false}, {"c.heic", "d.HEIF", "h.bmp"}},
      {"nothing", {false, false, false, false, false, false, false}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(relative_paths(iter_photos(dir_ / "tree", true, c.formats), dir_ / "tree"), c.expected) << c.name;
}

TEST_F(ScanTest, WithoutSubfoldersOnlyTheRootsOwnFiles) {
  auto paths = relative_paths(iter_photos(dir_ / "tree", false, FormatSwitches{}), dir_ / "tree");
  EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](auto& p) { return p.find('/') != std::string::npos; }), 0);
  EXPECT_EQ(paths.size(), 12u);
}

TEST_F(ScanTest, RootsThatAreBundlesLinksFilesOrMissing) {
  const auto t = dir_ / "tree";
  // A bundle given as the root itself is walked.
  EXPECT_EQ(iter_photos(t / "Vacation.PhotosLibrary", true, {}).size(), 1u);
  // A root named like a trash folder yields nothing.
  EXPECT_TRUE(iter_photos(t / ".Trash", true, {}).empty());
  EXPECT_TRUE(iter_photos((t / ".Trash").string() + "/", true, {}).empty());
  EXPECT_EQ(iter_photos((t / "sub").string() + "/", true, {}).size(), 2u);
  // A root that is a link to a folder is resolved.
  EXPECT_EQ(relative_paths(iter_photos(t / "linked-folder", true, {}), t / "linked-folder"),
            (std::vector<std::string>{"deep/x.jpg", "y.png"}));
  // A root that is a photo file, or a link to one, yields that file.
  auto file = iter_photos(t / "b.png", true, {});
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].path, t / "b.png");
  auto linked = iter_photos(t / "link.png", true, {});
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].size, 4u);
  // A missing root yields nothing and no failure.
  EXPECT_TRUE(iter_photos(t / "missing", true, {}).empty());
}

TEST_F(ScanTest, DataFolderIsSkippedWhereverItIsReached) {
  // Reached through another path (a link given as the root) it is still skipped.
  std::filesystem::create_symlink(dir_ / "tree" / "xdg", dir_ / "xdg-link");
  auto paths = relative_paths(iter_photos(dir_ / "xdg-link", true, {}), dir_ / "xdg-link");
  EXPECT_TRUE(paths.empty()) << paths.front();
}

TEST_F(ScanTest, UnreadableFolderIsLeftOutAndReported) {
  const auto locked = dir_ / "tree" / "locked";
  write_file(locked / "z.jpg");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const std::filesystem::path tree = dir_ / "tree";
  EXPECT_TRUE(testing::in_child_bound_by_mode_bits(
      [](const void* arg) {
        const auto& tree = *static_cast<const std::filesystem::path*>(arg);
        const std::vector<FileRecord> records = iter_photos(tree, true, {});
        auto paths = relative_paths(records, tree);
        // The readable rest is still walked; the locked folder is left out, as one folder record.
        const auto reported = std::find_if(records.begin(), records.end(), [&](const FileRecord& r) {
          return r.is_folder && r.path == tree / "locked" && r.error == "Permission denied (os error 13)";
        });
        return std::count(paths.begin(), paths.end(), "locked/z.jpg") == 0 &&
               std::count(paths.begin(), paths.end(), "sub/y.png") == 1 && reported != records.end() &&
               std::count_if(records.begin(), records.end(), [](const FileRecord& r) { return r.is_folder; }) == 1;
      },
      &tree));
}

// A folder whose path is longer than the system takes cannot be opened by anyone, root included.
TEST_F(ScanTest, AFolderWhosePathIsTooLongIsReported) {
  const std::string name(200, 'n');
  int fd = ::open((dir_ / "tree").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::filesystem::path deepest = dir_ / "tree";
  for (int level = 0; level < 24; ++level) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    deepest /= name;
  }
  ::close(fd);
  const std::vector<FileRecord> records = iter_photos(dir_ / "tree", true, {});
  std::vector<const FileRecord*> folders;
  for (const FileRecord& r : records) {
    if (r.is_folder) folders.push_back(&r);
  }
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0]->error, "File name too long (os error 36)");
  EXPECT_GT(folders[0]->path.native().size(), size_t(PATH_MAX - 1));
  // The fixture's folder is removed from the top: its parts are each short enough.
  int top = ::open((dir_ / "tree").c_str(), O_RDONLY | O_DIRECTORY);
  remove_below(top, name, 24);
  ::close(top);
}

TEST(PhotoLibraryBundle, Extensions) {
  struct Case {
    const char* path;
    bool bundle;
  };
  const Case cases[] = {{"/a/Vacation.photoslibrary", true},
                        {"/a/X.PhotoLibrary", true},
                        {"Y.aplibrary", true},
                        {"Z.MigratedPhotoLibrary", true},
                        {"photoslibrary", false},
                        {"/a/b.photoslibrary.bak", false},
                        {"/a/.photoslibrary", false},
                        {"/a/b.", false}};
  for (const Case& c : cases) EXPECT_EQ(is_photo_library_bundle(c.path), c.bundle) << c.path;
}

}  // namespace
}  // namespace tovrin::scan
