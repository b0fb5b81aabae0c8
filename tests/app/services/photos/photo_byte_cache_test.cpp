// The photo byte cache over a source the test counts: repeats from memory, least recently
// used first out past the cap, a photo larger than the cap, and answers that are not kept.
#include "services/photos/photo_byte_cache.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/byte_units.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

using testing::kMiB;

// A source whose answer per path the test sets; it counts its reads. Every answer of one
// size shares one buffer, left uninitialised, so that large photos cost little memory.
class CountingSource {
 public:
  void answer(const QString& path, std::optional<qint64> size) { sizes_[path] = size; }
  void failOn(const QString& path) { failing_ = path; }
  int reads(const QString& path) const { return reads_.value(path); }

  PhotoByteCache::Source source() {
    return [this](QString path) -> QCoro::Task<std::optional<QByteArray>> {
      ++reads_[path];
      if (path == failing_) throw std::runtime_error("source failed");
      const std::optional<qint64> size = sizes_.value(path);
      if (!size) co_return std::nullopt;
      if (!buffers_.contains(*size)) buffers_.insert(*size, QByteArray(*size, Qt::Uninitialized));
      co_return buffers_.value(*size);
    };
  }

 private:
  QHash<QString, std::optional<qint64>> sizes_;
  QHash<qint64, QByteArray> buffers_;
  QHash<QString, int> reads_;
  QString failing_;
};

TEST(PhotoByteCacheTest, ARepeatReadsOnceAndTheLeastRecentGoesPastTheCap) {
  CountingSource source;
  for (const char* path : {"a", "b", "c"}) source.answer(path, 60 * kMiB);
  PhotoByteCache cache(source.source());
  ASSERT_EQ(awaitTask(cache.fetch("a"))->size(), 60 * kMiB);
  awaitTask(cache.fetch("a"));
  EXPECT_EQ(source.reads("a"), 1);

  awaitTask(cache.fetch("b"));
  awaitTask(cache.fetch("a"));  // a is now more recent than b
  awaitTask(cache.fetch("c"));  // 180 MiB: the least recently used (b) goes
  EXPECT_EQ(cache.heldBytes(), 120 * kMiB);
  EXPECT_FALSE(cache.holds("b"));
  awaitTask(cache.fetch("a"));
  awaitTask(cache.fetch("b"));
  EXPECT_EQ(source.reads("a"), 1);
  EXPECT_EQ(source.reads("b"), 2);
  EXPECT_FALSE(cache.holds("c"));  // b's return pushed out c, now the least recent
}

TEST(PhotoByteCacheTest, AtTheCapEverythingStaysAndALargerPhotoLeavesItEmpty) {
  CountingSource source;
  source.answer("half1", 75 * kMiB);
  source.answer("half2", 75 * kMiB);
  source.answer("huge", PhotoByteCache::kCapBytes + 1);
  PhotoByteCache cache(source.source());
  awaitTask(cache.fetch("half1"));
  awaitTask(cache.fetch("half2"));
  EXPECT_EQ(cache.heldBytes(), PhotoByteCache::kCapBytes);
  EXPECT_EQ(cache.size(), 2);

  const std::optional<QByteArray> huge = awaitTask(cache.fetch("huge"));
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->size(), PhotoByteCache::kCapBytes + 1);
  EXPECT_EQ(cache.size(), 0);
  EXPECT_EQ(cache.heldBytes(), 0);
}

TEST(PhotoByteCacheTest, NullAndFailuresAreNotKept) {
  CountingSource source;
  source.answer("none", std::nullopt);
  source.answer("broken", 10);
  source.failOn("broken");
  PhotoByteCache cache(source.source());
  EXPECT_EQ(awaitTask(cache.fetch("none")), std::nullopt);
  EXPECT_EQ(awaitTask(cache.fetch("none")), std::nullopt);
  EXPECT_EQ(source.reads("none"), 2);
  EXPECT_THROW(awaitTask(cache.fetch("broken")), std::runtime_error);
  EXPECT_EQ(cache.size(), 0);
}

TEST(PhotoByteCacheTest, KnownCachePathsAreThoseOfThePhotoSources) {
  QTemporaryDir support;
  AppSupportRoot::setForTesting(support.path());
  const QString root = support.path();
  EXPECT_TRUE(isKnownCachePath(root + "/photos_cache/library/A_1.jpg"));
  EXPECT_TRUE(isKnownCachePath(root + "/mediastore_cache/media/1_2.jpg"));
  EXPECT_TRUE(isKnownCachePath("/anywhere/folders/tree/key.jpg"));
  EXPECT_FALSE(isKnownCachePath(root + "/photos_cache/library/sub/A_1.jpg"));
  EXPECT_FALSE(isKnownCachePath("/home/ann/Pictures/a.jpg"));
  // An unknown path reads nothing and answers null.
  EXPECT_EQ(awaitTask(fetchPhotoBytes("/home/ann/Pictures/a.jpg")), std::nullopt);
  AppSupportRoot::setForTesting(std::nullopt);
}

}  // namespace
}  // namespace tovrin::app
