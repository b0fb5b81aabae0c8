// A full disk and a read-only file system met by a scan and a restore: the
// user's situation, not a fault of the library. Each call answers with a
// declared error carrying the system's text (a scan on its event stream), with
// no failure report, and nothing is lost. The conditions are real: a small
// tmpfs mounted by the test (as root), filled up or remounted read-only.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bridge/records.h"
#include "core/os_error.h"
#include "support/bridge_fixture.h"
#include "support/bridge_photo_files.h"
#include "support/test_images.h"

namespace tovrin::testing {
namespace {

namespace fs = std::filesystem;
using bridge::ScanOptionsDto;
using bridge::ScanRootDto;
using bridge::TrashedPhotoDto;

// A 1 MiB tmpfs on a fresh folder, unmounted when dropped.
class SmallFileSystem {
 public:
  SmallFileSystem() { mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=1m") == 0; }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& path() const { return dir_.path(); }

  // Writes a filler file until the file system has no block left.
  void fill() {
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'f');
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
  }
  void empty() { fs::remove(dir_ / "filler"); }
  void make_read_only() { remount(MS_RDONLY); }
  void make_writable() { remount(0); }

 private:
  void remount(unsigned long flags) {
    ASSERT_EQ(::mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | flags, "size=1m"), 0) << std::strerror(errno);
  }
  TempDir dir_;
  bool mounted_ = false;
};

struct Condition {
  const char* name;
  int os_code;
  std::function<void(SmallFileSystem&)> set;
  std::function<void(SmallFileSystem&)> undo;
};

const std::vector<Condition>& conditions() {
  static const std::vector<Condition> all = {
      {"full", ENOSPC, [](SmallFileSystem& f) { f.fill(); }, [](SmallFileSystem& f) { f.empty(); }},
      {"read-only", EROFS, [](SmallFileSystem& f) { f.make_read_only(); },
       [](SmallFileSystem& f) { f.make_writable(); }},
  };
  return all;
}

// JPEG files only, each folder on its own.
ScanOptionsDto jpeg_scan_options() {
  ScanOptionsDto options;
  options.blurVarianceThreshold = 60.0;
  options.tightVisualThreshold = 0.95;
  options.looseVisualThreshold = 0.7;
  options.moderateVisualThreshold = 0.82;
  options.nearDuplicateVisualThreshold = 0.9;
  options.includeSubfolders = true;
  options.enableJpeg = true;
  options.keepCountSmall = options.keepCountMedium = options.keepCountLarge = 1;
  return options;
}

class StorageConditionTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (!storage_.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  }

  // The frames of a scan's event stream up to its close, and the call's own reply.
  struct Scan {
    std::vector<ReceivedFrame> stream;
    ReceivedFrame reply;
  };
  Scan scan(const fs::path& folder) {
    Scan run;
    const int64_t events = host().open_port();
    const int64_t reply = host().open_port();
    const std::vector<ScanRootDto> roots = {{folder.string(), false}};
    host().dispatch(FunctionNumber::scanLibrary, reply,
                    encode_arguments(roots, jpeg_scan_options(), std::to_string(events)));
    while (auto frame = host().next_frame(events)) {
      run.stream.push_back(*frame);
      if (frame->action == kStreamClosed) break;
    }
    run.reply = *host().next_frame(reply);
    return run;
  }

  SmallFileSystem storage_;
};

// The library's data folder on the full or read-only file system: the scan
// ends its stream with the system's text in place of a summary.
TEST_F(StorageConditionTest, AScanEndsWithTheConditionAsItsError) {
  TempDir photos;
  write_jpeg(photos / "a.jpg", noise_image(48, 48, PixelLayout::Rgb8, 1));
  setenv("XDG_DATA_HOME", storage_.path().c_str(), 1);
  fs::create_directories(storage_.path() / "tovrin" / "Tovrin");
  for (const Condition& c : conditions()) {
    SCOPED_TRACE(c.name);
    c.set(storage_);
    const Scan run = scan(photos.path());
    c.undo(storage_);
    ASSERT_GE(run.stream.size(), 2u);
    const ReceivedFrame& end = run.stream[run.stream.size() - 2];
    ASSERT_EQ(end.action, kError);
    EXPECT_EQ(end.text(), os_error_text(c.os_code));
    EXPECT_EQ(run.stream.back().action, kStreamClosed);
    EXPECT_EQ(run.reply.action, kSuccess) << (run.reply.action == kFailure ? run.reply.text() : "");
  }
  // Once there is room again the same scan goes through.
  const Scan run = scan(photos.path());
  ASSERT_GE(run.stream.size(), 2u);
  EXPECT_EQ(run.stream[run.stream.size() - 2].action, kSuccess);
  EXPECT_EQ(run.reply.action, kSuccess);
}

// The photo's own folder on the full or read-only file system: the restore
// answers the system's text, and the photo waits in the trash for another try.
TEST_F(StorageConditionTest, ARestoreAnswersTheConditionAndKeepsTheEntry) {
  for (const Condition& c : conditions()) {
    SCOPED_TRACE(c.name);
    const fs::path original = storage_.path() / "photo.jpg";
    write_file(original, std::string(256 * 1024, 'p'));
    ReceivedFrame reply = host().call(FunctionNumber::trashPhoto, encode_arguments(original.string(), false, false));
    ASSERT_EQ(reply.action, kSuccess);
    const std::string entry = reply.decode<TrashedPhotoDto>().entryId;

    c.set(storage_);
    reply = host().call(FunctionNumber::restoreFromTrash, encode_arguments(entry));
    c.undo(storage_);
    ASSERT_EQ(reply.action, kError) << (reply.action == kFailure ? reply.text() : "");
    EXPECT_EQ(reply.text(), os_error_text(c.os_code));
    EXPECT_FALSE(fs::exists(original));

    reply = host().call(FunctionNumber::restoreFromTrash, encode_arguments(entry));
    ASSERT_EQ(reply.action, kSuccess);
    EXPECT_EQ(fs::file_size(original), 256u * 1024);
    fs::remove(original);
  }
}

TEST(StorageConditionKinds, OnlyTheUsersStorageCounts) {
  for (const int code : {ENOSPC, EDQUOT, EROFS, EACCES, EPERM}) EXPECT_TRUE(is_storage_condition(code)) << code;
  for (const int code : {0, EIO, ENOENT, EINVAL, EBADF, ENOMEM}) EXPECT_FALSE(is_storage_condition(code)) << code;
}

}  // namespace
}  // namespace tovrin::testing
