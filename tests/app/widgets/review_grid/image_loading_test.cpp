// Decoding for display and the loader behind the views: scaled while read with the EXIF
// orientation applied, HEIF through libheif, the raised allocation limit, a byte-bounded
// cache evicting the least recently used, requests dropped once nobody wants them, failures
// remembered, and no decode on the UI thread while a grid scrolls.
#include <gtest/gtest.h>

#include <libheif/heif.h>
#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "widgets/review_grid/image_cache.h"
#include "widgets/review_grid/image_decoding.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::testing {
namespace {

// Builds small pictures as PNG, JPEG and HEIF bytes and takes them through three layers: the
// decode functions, the byte-counting cache, and the loader that fills the cache from a queue. The
// earlier tests call a layer directly. The last one drives a real grid view, then inspects the
// cache of the shared ImageLoader::instance(). Loader results arrive while the event loop runs, so
// those tests spin QTest::qWait until isIdle() before they look at the cache.
QImage picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return image;
}

// A JPEG whose EXIF asks for `orientation` (an APP1 segment right after the start marker).
QByteArray jpegWithOrientation(const QImage& image, quint8 orientation) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  // The length 34 counts itself and what follows: 2 length bytes, 6 for "Exif" with two zeros, 8
  // of TIFF header, 2 of entry count, 12 for the entry and 4 for the next-IFD offset. The 2 marker
  // bytes are not counted, so the array holds 36. Another entry would mean raising both the count
  // and the length.
  const char app1[] = {'\xFF', '\xE1', 0,  34, 'E', 'x', 'i', 'f', 0,
                       0,                                         // marker, length, "Exif"
                       'I',    'I',    42, 0,  8,   0,   0,   0,  // TIFF header
                       1,      0,                                 // one entry
                       0x12,   0x01,   3,  0,  1,   0,   0,   0,   char(orientation),
                       0,      0,      0,       // Orientation
                       0,      0,      0,  0};  // no next IFD
  return jpeg.left(2) + QByteArray(app1, sizeof app1) + jpeg.mid(2);
}

// A HEIF file of `image` through libheif's HEVC encoder; empty when it has none.
QByteArray heifOf(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  QByteArray bytes;
  if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
    heif_image* pixels = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &pixels);
    heif_image_add_plane(pixels, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(pixels, heif_channel_interleaved, &stride);
    // Rows are copied one at a time because libheif may pad them: the plane advances by its
    // stride, while width * 4 bytes of each row are picture.
    for (int y = 0; y < image.height(); ++y) std::memcpy(plane + y * stride, image.constScanLine(y), image.width() * 4);
    if (heif_context_encode_image(context, pixels, encoder, nullptr, nullptr).code == heif_error_Ok) {
      // libheif takes a plain function pointer, so the lambda captures nothing and reaches the
      // byte array through the user pointer given to heif_context_write.
      heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* out) {
                           static_cast<QByteArray*>(out)->append(static_cast<const char*>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                         }};
      heif_context_write(context, &writer, &bytes);
    }
    heif_image_release(pixels);
    heif_encoder_release(encoder);
  }
  heif_context_free(context);
  return bytes;
}

TEST(ImageDecodingTest, ScalesWhileReadingAndTurnsByTheExifOrientation) {
  QTemporaryDir folder;
  struct Case {
    const char* name;
    QByteArray bytes;
    int width;
    QSize expected;
  };
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture(1000, 500).save(&buffer, "PNG");
  }
  // A width of 0 asks for full size. Otherwise the width applies to the turned picture:
  // orientation 6 makes 800 x 400 into 400 x 800, and 320 wide then gives 320 * 800 / 400 = 640
  // high. Orientation 3 is a half turn, so the size stays that of an unturned picture. Bytes that
  // do not decode give a null image, whose size is 0 x 0.
  const std::vector<Case> cases = {
      {"a landscape PNG at 320 px", png, 320, {320, 160}},
      {"full size", png, 0, {1000, 500}},
      {"never scaled up", png, 2000, {1000, 500}},
      {"a JPEG turned a quarter by its EXIF", jpegWithOrientation(picture(800, 400), 6), 320, {320, 640}},
      {"a JPEG upside down", jpegWithOrientation(picture(800, 400), 3), 320, {320, 160}},
      {"not an image", QByteArray("nothing here"), 320, {0, 0}},
  };
  for (const Case& c : cases) {
    const QString path = folder.filePath(QString::fromUtf8(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(app::decodeImageFile(path, c.width).size(), c.expected) << c.name;
    EXPECT_EQ(app::decodeImageBytes(c.bytes, c.width).size(), c.expected) << c.name << " from memory";
  }
  EXPECT_EQ(QImageReader::allocationLimit(), app::kImageAllocationLimitMiB) << "large photos do not fall back";
  EXPECT_TRUE(app::decodeImageFile(folder.filePath(QStringLiteral("missing.jpg")), 320).isNull());
}

TEST(ImageDecodingTest, DecodesHeifThroughLibheif) {
  const QByteArray heif = heifOf(picture(640, 480));
  if (heif.isEmpty()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  const QImage decoded = app::decodeImageBytes(heif, 320);
  EXPECT_EQ(decoded.size(), QSize(320, 240));
}

TEST(ImageCacheTest, StaysWithinItsBoundEvictingTheLeastRecentlyUsed) {
  const QImage tile = picture(100, 100);  // 40,000 bytes
  app::ImageCache cache(100'000);
  cache.insert({"a", 320}, tile);
  cache.insert({"b", 320}, tile);
  // Two tiles take 80,000 of the 100,000 bytes, so the third forces one eviction. find() counts as
  // a use; without it a, inserted first, would be the one to go.
  ASSERT_TRUE(cache.find({"a", 320}).has_value());  // a is now the most recent
  cache.insert({"c", 320}, tile);
  EXPECT_TRUE(cache.holds({"a", 320}));
  EXPECT_FALSE(cache.holds({"b", 320})) << "the least recently used went";
  EXPECT_TRUE(cache.holds({"c", 320}));
  EXPECT_LE(cache.heldBytes(), cache.capBytes());
  // 400 x 400 at 4 bytes a pixel is 640,000 bytes. Refusing it must not push out a and c, so the
  // held total stays at 80,000.
  cache.insert({"huge", 0}, picture(400, 400));
  EXPECT_FALSE(cache.holds({"huge", 0})) << "larger than the bound: not kept";
  EXPECT_EQ(cache.heldBytes(), 2 * tile.sizeInBytes());
}

TEST(ImageLoaderTest, DropsWhatNobodyWantsAndRemembersFailures) {
  QTemporaryDir folder;
  QList<app::ImageKey> keys;
  for (int i = 0; i < 20; ++i) {
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(i));
    picture(200, 100).save(path);
    keys.append({path, 320});
  }
  app::ImageCache cache;
  app::ImageLoader loader(cache, 1);
  QObject requester;
  loader.want(&requester, keys);
  EXPECT_EQ(loader.runningCount(), 1);
  EXPECT_EQ(loader.queuedCount(), 19);
  // A new want() replaces the same requester's earlier list, so waiting keys that are not in it
  // leave the queue. The last key may still be waiting behind the decode already running, hence at
  // most 1.
  loader.want(&requester, {keys.last()});  // scrolled away from the rest
  EXPECT_LE(loader.queuedCount(), 1);
  for (int turn = 0; turn < 400 && !loader.isIdle(); ++turn) QTest::qWait(5);
  EXPECT_TRUE(cache.holds(keys.last()));
  EXPECT_FALSE(cache.holds(keys[10])) << "dropped before it was decoded";

  const app::ImageKey broken{folder.filePath(QStringLiteral("none.png")), 320};
  QSignalSpy loaded(&loader, &app::ImageLoader::loaded);
  loader.want(&requester, {broken});
  for (int turn = 0; turn < 400 && !loader.isIdle(); ++turn) QTest::qWait(5);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_FALSE(loaded[0][1].toBool());
  EXPECT_TRUE(loader.hasFailed(broken));
  // The event loop does not run between this call and the check, so idle means the remembered key
  // was neither queued nor started.
  loader.want(&requester, {broken});
  EXPECT_TRUE(loader.isIdle()) << "a failure is not tried again";
}

class GridImageLoadingTest : public ReviewGridTest {};

TEST_F(GridImageLoadingTest, ScrollingAGridDecodesNothingOnTheUiThread) {
  QTemporaryDir folder;
  bridge::ScanSummaryDto summary;
  for (int i = 1; i <= 120; ++i) {
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(i));
    picture(400, 300).save(path);
    bridge::PhotoDto member = photo(i);
    member.path = path.toStdString();
    summary.ungrouped.push_back(member);
  }
  openReview(summary);
  // Later compared as a difference, since earlier tests in the same process may already have
  // raised the count.
  const int before = app::decodesOnUiThread();
  auto* view = show<app::FlatGridView>(app::ReviewTabKind::everythingElse, {900, 600});
  for (int step = 0; step < 30; ++step) {
    const QPoint at = view->viewport()->rect().center();
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    QTest::qWait(2);
  }
  // Guards the decode check below, which a grid that had not moved could pass without proving
  // anything about scrolling.
  EXPECT_GT(view->scrollOffset(), 1000);
  for (int turn = 0; turn < 400 && !app::ImageLoader::instance().isIdle(); ++turn) QTest::qWait(5);
  processPostedEvents();
  EXPECT_EQ(app::decodesOnUiThread(), before);
  // 600 is the height the view was shown at, and the index range is half-open. The key's width of
  // 320 must match what the grid requests, or holds() would look up a different entry.
  const auto [first, last] = view->gridLayout().indicesMeeting(view->scrollOffset(), view->scrollOffset() + 600);
  for (int index = first; index < last; ++index) {
    const QString path = QString::fromStdString(view->photos()[std::size_t(index)].path);
    EXPECT_TRUE(app::ImageLoader::instance().cache().holds({path, 320})) << "visible tile " << index;
  }
}

}  // namespace
}  // namespace tovrin::testing
