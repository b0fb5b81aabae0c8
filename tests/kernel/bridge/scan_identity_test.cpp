// The results of a scan stay bit-identical when the analysis is made faster:
// a folder of photos of every layout and orientation the decoders produce is
// scanned through the bridge, and every pixel hash, quality value, flag,
// thumbnail file, group and keeper, and the whole index after a rescan, are
// compared with the values the straightforward implementation gave (recorded
// below). The embeddings, whose floating-point results depend on the
// processor, are compared with the library's own one-photo path instead.
#include <gtest/gtest.h>

#include <sstream>

#include "analysis/decode.h"
#include "analysis/embedding.h"
#include "support/bridge_fixture.h"
#include "support/image_files.h"
#include "support/scan_fingerprint.h"
#include "support/test_images.h"

namespace tovrin::testing {
namespace {

// A grey-bordered flat picture with a phone screen's shape: a screenshot.
Image screenshot_image() {
  // The corners of the noisy area leave a border of 20 columns at each side and 60 rows above and
  // below in the flat 238 grey.
  Image image = flat_image(360, 640, PixelLayout::Rgb8, {238, 238, 238});
  for (uint32_t y = 60; y < 580; ++y) {
    // Only the first byte of each pixel, red, is written; green and blue stay 238. The value runs
    // from 40 to 239 and so fits a byte: at x=20, y=60 the product 1200 leaves remainder 0 and
    // gives 40. The 360 in the index has to equal the image width, or the rows shear.
    for (uint32_t x = 20; x < 340; ++x) image.pixels[(size_t(y) * 360 + x) * 3] = uint8_t(40 + (x * y) % 200);
  }
  return image;
}

// Rewrites a three-byte-per-pixel picture in another layout, deriving grey and alpha from the
// pixel itself and its index, so that equal input gives equal bytes on each run. The source has to
// be Rgb8, as it is read in steps of three.
Image with_layout(const Image& rgb, PixelLayout layout) {
  Image out = Image::blank(rgb.width, rgb.height, layout);
  const int channels = channel_count(layout);
  for (size_t i = 0; i < size_t(rgb.width) * rgb.height; ++i) {
    const uint8_t* p = &rgb.pixels[3 * i];
    uint8_t* q = &out.pixels[channels * i];
    // Green counts double and the weights add up to 4, so the result stays within 0 to 255: (10,
    // 20, 30) gives (10 + 40 + 30) / 4 = 20.
    if (channels <= 2) q[0] = uint8_t((p[0] + 2 * p[1] + p[2]) / 4);
    if (channels >= 3) std::copy_n(p, 3, q);
    // An even channel count means a last alpha byte. It cycles from 255 down to 249, as the
    // remainder is taken before the subtraction: pixel 8 gets 254. In the recorded values
    // room_grey.tif and room_grey_alpha.png still share their first hash and a group, so this
    // alpha must not make them differ.
    if (channels % 2 == 0) q[channels - 1] = uint8_t(255 - i % 7);
  }
  return out;
}

// The photos: copies, re-encodings and near shots of one scene; every
// orientation; grey, alpha, PNG, TIFF; a small photo that every resize
// enlarges; a long thin one; a screenshot; a dark flat one; a broken file.
void make_photos(const std::filesystem::path& dir) {
  // The recorded values hang on each size, seed, quality and file name below: changing one means
  // recording the expectations again. 22 of the files appear as photo lines and one as the
  // failure.
  const Image meadow = scene(700, 500, 0, 1);
  // Encoded once and used three times: two byte-identical files, and the source of the cut one at
  // the end.
  const std::vector<uint8_t> meadow_jpeg = encode_jpeg(meadow, 90);
  write_bytes(dir / "meadow.jpg", meadow_jpeg);
  write_bytes(dir / "copies" / "meadow copy.jpg", meadow_jpeg);
  write_bytes(dir / "meadow_q60.jpg", encode_jpeg(meadow, 60));
  write_bytes(dir / "meadow_next.jpg", encode_jpeg(scene(700, 500, 0, 2), 90));
  // PNG and TIFF keep the pixels exactly, so both have the same recorded hash, which differs from
  // that of the JPEG of the same scene.
  write_png(dir / "meadow.png", meadow);
  write_tiff(dir / "meadow.tif", meadow);
  // The eight files share one encoding and differ only in the orientation they are given. The
  // picture is not square, so an orientation that swaps width and height cannot pass unnoticed.
  const std::vector<uint8_t> tiles = encode_jpeg(scene(640, 360, 1, 3), 92);
  for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
    write_bytes(dir / "turned" / ("tiles_" + std::to_string(orientation) + ".jpg"),
                with_orientation(tiles, orientation));
  }
  const Image room = scene(520, 390, 2, 4);
  // The grey JPEG is lossy while the grey TIFF and PNG are not, which is why it lands in a similar
  // group and those two in an exact one.
  write_bytes(dir / "room_grey.jpg", encode_jpeg(with_layout(room, PixelLayout::Grey8), 85));
  write_png(dir / "room_grey_alpha.png", with_layout(room, PixelLayout::GreyAlpha8));
  write_png(dir / "room_rgba.png", with_layout(room, PixelLayout::Rgba8));
  write_tiff(dir / "room_grey.tif", with_layout(room, PixelLayout::Grey8));
  write_bytes(dir / "small.jpg", encode_jpeg(scene(90, 70, 1, 5), 90));
  write_bytes(dir / "panorama.jpg", encode_jpeg(scene(1500, 60, 0, 6), 90));
  write_png(dir / "Screenshot 2024-01-01.png", screenshot_image());
  // Without any detail both recorded quality values are exactly 0x0p+0, and the photo is listed as
  // unusable rather than as a failure.
  write_bytes(dir / "dark.jpg", encode_jpeg(flat_image(400, 300, PixelLayout::Rgb8, {3, 4, 2}), 90));
  std::vector<uint8_t> broken = meadow_jpeg;
  // Half the bytes keep a valid JPEG start but no end, so decoding begins and then fails; the scan
  // has to report that and carry on with the other photos.
  broken.resize(broken.size() / 2);
  write_bytes(dir / "broken.jpg", broken);
}

// Splits the text so that it can be compared entry by entry with the recorded list. A final
// newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines, and an empty text gives
// none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Recorded from the implementation that resized the whole decoded frame once
// per measurement, wrote every row on every scan and read every column.
const std::vector<std::string> kExpectedScan = {
    "photo Screenshot 2024-01-01.png 54035279dec62c8f0e3797922e299017aa3ed29786a3abed2d9c9b634c135381 + 0x1.77b50ep+8 "
    "0x1.77b50ep+8 0 1 - 016bfca207535b8dec593350bdc7ec9f70ede5694dca4b655b5b9d4552c1f0cc",
    "photo copies/meadow copy.jpg fcb90d1cf0aaff3a40ffb69050295d9a05f7e2f7744eab100ce360fb44519c34 + 0x1.a64a9p+8 "
    "0x1.a64a9p+8 0 0 - e0e047fbae917265ff843b565881bd6f90edef4b2bedae4991154c8bd7ee8501",
    "photo dark.jpg 305e09441f8dcf76c72d688866d64c15b2087356ad6a6f80b3f01cec8028aed7 + 0x0p+0 0x0p+0 1 0 - "
    "1f92955a60c1a8891b148e4f66e6a760fa4316791c6bbebc652b651ce4c938d2",
    "photo meadow.jpg fcb90d1cf0aaff3a40ffb69050295d9a05f7e2f7744eab100ce360fb44519c34 + 0x1.a64a9p+8 0x1.a64a9p+8 0 0 "
    "- e0e047fbae917265ff843b565881bd6f90edef4b2bedae4991154c8bd7ee8501",
    "photo meadow.png 39f0a50f96c4e3ac873c91d5ab3bc98329434f8dcf9982ffd8429fb6c51590f0 + 0x1.8c4494p+8 0x1.8c4494p+8 0 "
    "0 - 5c5c746c8b0125461f3b014b4a66127d83365993e29075060ea1de369b97c67d",
    "photo meadow.tif 39f0a50f96c4e3ac873c91d5ab3bc98329434f8dcf9982ffd8429fb6c51590f0 + 0x1.8c4494p+8 0x1.8c4494p+8 0 "
    "0 - 5c5c746c8b0125461f3b014b4a66127d83365993e29075060ea1de369b97c67d",
    "photo meadow_next.jpg e61a164d9265ec198f91ad8ebe6c9b3ccb3bed2466fb0d710a65731a35738600 + 0x1.a5aa02p+8 "
    "0x1.a5aa02p+8 0 0 - 20198a0aaa67e6493521f79aeb94768dae14309582ee7752aba74ec80741c838",
    "photo meadow_q60.jpg abe3e8aeee346e1183e1bef6e86b88ae91ac90dbf354e25747ffb39d64043a26 + 0x1.35b0cap+8 "
    "0x1.35b0cap+8 0 0 - 88d9e6cb38bf19e83bbad66822d9a5555d0f1b932831b4c7536b6d4f448b0483",
    "photo panorama.jpg 0bc420054739ddbeabdd9b5c4cd31dc59574fb46bcd74d8f4752daa25c429c76 + 0x1.251caap+10 "
    "0x1.251caap+10 0 0 - e5022913dc0b473ee7ee19754399600b78e606c512425389d215fd2c8423aae4",
    "photo room_grey.jpg d57426fa1def07517fcd0fdf15757bcfb9c1d528aef519442f5c14811a482142 + 0x1.03f1e6p+9 "
    "0x1.03f1e6p+9 0 0 - 7e4800754adc2f8835d0e4b317f022b37803defe2b144897f89fc28846f79fc8",
    "photo room_grey.tif 304815156577ef473a97d36f89b3955481d4be6debca16136447843e9ff95336 + 0x1.c89986p+8 "
    "0x1.c89986p+8 0 0 - 870e651ed1baf5d117abc87dd70f5f81603011ec3773b48934dc31d19ded7292",
    "photo room_grey_alpha.png 304815156577ef473a97d36f89b3955481d4be6debca16136447843e9ff95336 + 0x1.c89986p+8 "
    "0x1.c89986p+8 0 0 - b9784fa50acb8326a98a98a149db834db51b90d503e65a3590b62c602a35f8c9",
    "photo room_rgba.png a8a96bfd910a6a9d5bf73ad4ab36c3c147a5eb2742285fdfa086c9d1c03a67b0 + 0x1.c89846p+8 "
    "0x1.c89846p+8 0 0 - 7b08497fba4e2f117563aae28bab9f97a4af94c0ba589145c8917714e80baa24",
    "photo small.jpg bfe5cad13652a4415995d21dc69a164087f442eed6855d87bcc488bdf914e918 + 0x1.6b22p+13 0x1.6b22p+13 0 0 "
    "- a8d1f24725e65e987b30677ad3b7f5937faf6327f1411acdceac8c32c0a08ab2",
    "photo turned/tiles_1.jpg 9b7945c0c07c9b0238811336d14cd88daee680bd7b18b774569a2939927ebbca + 0x1.750b52p+10 "
    "0x1.750b52p+10 0 0 - 2ddd46ee18c4c1f8702211853b047e53ddc6f909be4e68983bcfcce68993ae67",
    "photo turned/tiles_2.jpg 120dd39ddd2b5449c77dc39fe1746452b6896f75a04ab95e85ac9287182e44ab + 0x1.750d9cp+10 "
    "0x1.750d9cp+10 0 0 - 7bbb49451a371e4c08984ab50039a94d09809c6d147688f556db873bced1a8f6",
    "photo turned/tiles_3.jpg 4eaf264538b799f3311d10d03613afba508d4b81626e79b980ec55c94e509a57 + 0x1.750d4p+10 "
    "0x1.750d4p+10 0 0 - e98ba7944b242b968818e3e6e3bb60521c83a9e17548f6f00df99046b98534d2",
    "photo turned/tiles_4.jpg b778bf45764d297694d63da8f6e7998325ea32b17a633be714db026fe8280f0d + 0x1.750b04p+10 "
    "0x1.750b04p+10 0 0 - 7f6565d624f51799c61d0ea5ec78df5595dfac574b09de7510a23271382af990",
    "photo turned/tiles_5.jpg 234a71055c0bac20b60f5ae61173ecc8972796024709b3af110cb691af2656f4 + 0x1.7509c6p+10 "
    "0x1.7509c6p+10 0 0 - 41d1504e71b1bb885b6157f4b8bbff2fdf893faff7bd245de8af0f8788073184",
    "photo turned/tiles_6.jpg 02f1c58cabd4c37b86e2096b5ac02727f44f988e7bfcd821d6d87a0b66c33f4d + 0x1.750b2p+10 "
    "0x1.750b2p+10 0 0 - f603a339d8c93fee13273c53aca077457e882496bace348a6f66b1291a80eddb",
    "photo turned/tiles_7.jpg 4559051ab5d32cbb690dc2f3cbc4817081c9d57388f23545a64b393229929b9c + 0x1.750b4ap+10 "
    "0x1.750b4ap+10 0 0 - 993f10b0eae337316aab6b3ffd4c14a76c596da36b299c0009c53c2c14382db9",
    "photo turned/tiles_8.jpg ffa67fa7e4f9b7718cbc81f3cebc8f603328410081caaaed43b791d38ebb8e1e + 0x1.750a18p+10 "
    "0x1.750a18p+10 0 0 - 0690eca3c3fe8dca858607ca1a510c65bf9b91c87c483a32b5ec6be58f316de4",
    "group exact_duplicate -  copies/meadow copy.jpg* meadow.jpg",
    "group exact_duplicate -  meadow.png* meadow.tif",
    "group exact_duplicate -  room_grey.tif room_grey_alpha.png*",
    "group similar -  meadow_next.jpg* meadow_q60.jpg",
    "group similar -  room_grey.jpg* room_rgba.png",
    "group similar -  turned/tiles_1.jpg turned/tiles_2.jpg* turned/tiles_3.jpg turned/tiles_4.jpg turned/tiles_5.jpg "
    "turned/tiles_6.jpg turned/tiles_7.jpg turned/tiles_8.jpg",
    "screenshots Screenshot 2024-01-01.png",
    "unusable dark.jpg",
    "ungrouped panorama.jpg small.jpg",
    "failure broken.jpg: Premature end of JPEG file",
    "totals 22 1 0 0",
};
// BLAKE3 of the index dump (blobs by size, without the files' times and identities) after a
// scan and a rescan: the rows of the photos and one set of groups, the rescan's.
constexpr const char* kExpectedIndexAfterRescan = "897054bb1fe0d151238ef4c82abf48ebc0c573f7c6141dc0187cec20db53b607";

// Adds a photo folder of its own to the bridge fixture, so the scanned files and the library's
// data stay apart.
class ScanIdentityTest : public BridgeTest {
 protected:
  // Describes the state at the moment of the call: the rows are read from the index and the
  // thumbnails from the library folder, not from the summary. It therefore has to run after the
  // scan it describes and before the next one.
  std::string fingerprint(const bridge::ScanSummaryDto& summary) {
    return scan_fingerprint(summary, index_rows(), photos_.path(), library_dir() / "thumbnails", Fingerprint::Portable);
  }
  TempDir photos_;
};

// Three checks build on each other: the first scan against the recorded lines, the rescan against
// the first scan, and then the index the two left behind.
TEST_F(ScanIdentityTest, ScanAndRescanGiveTheRecordedResults) {
  make_photos(photos_.path());
  const auto first = run_bridge_scan(photos_.path());
  // An assertion, not an expectation, as the summary is dereferenced next.
  ASSERT_TRUE(first.has_value());
  const std::string text = fingerprint(*first);
  EXPECT_EQ(lines_of(text), kExpectedScan) << text;

  // No file has changed in between, so whatever the rescan reuses or computes anew must lead to
  // the same text.
  const auto second = run_bridge_scan(photos_.path());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(fingerprint(*second), text);
  // Dumped only after the second scan, because the recorded hash stands for an index with the
  // rescan's groups in place of the first scan's.
  const std::string index = index_dump(index_path(), photos_.path(), Fingerprint::Portable);
  // The span only views the string, which outlives the call. The dump is printed on a mismatch,
  // since two differing hashes do not tell which row changed.
  EXPECT_EQ(blake3_hex(std::span(reinterpret_cast<const uint8_t*>(index.data()), index.size())),
            kExpectedIndexAfterRescan)
      << index;
}

// Needs no recorded values: the expected embedding is computed on the same machine, so processor
// differences affect both sides alike.
TEST_F(ScanIdentityTest, StoredEmbeddingsAreThoseOfTheOnePhotoPath) {
  make_photos(photos_.path());
  ASSERT_TRUE(run_bridge_scan(photos_.path()).has_value());
  const std::vector<PhotoRow> rows = index_rows();
  // With no rows the loop would check nothing and the test would pass.
  ASSERT_FALSE(rows.empty());
  for (const PhotoRow& row : rows) {
    auto decoded = decode::decode_image(row.path);
    // Each row in the index has to belong to a file that decodes on its own; the scan lists the
    // cut JPEG as a failure.
    ASSERT_TRUE(decoded.ok()) << row.path;
    const auto embedding = embedding::extract_embedding_from_image(decoded->image);
    ASSERT_TRUE(embedding.has_value()) << row.path;
    // Compared byte for byte, without a tolerance: the scan's faster path must end in the very
    // same floating-point bits.
    EXPECT_EQ(row.visual_features, embedding->to_bytes()) << row.path;
  }
}

}  // namespace
}  // namespace tovrin::testing
