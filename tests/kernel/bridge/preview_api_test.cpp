// JPEG previews of photos through the bridge.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include "support/bridge_fixture.h"
#include "support/bridge_photo_files.h"
#include "support/test_images.h"

namespace tovrin::testing {
namespace {

class PreviewApiTest : public BridgeTest {
 protected:
  // The helper returns the undecoded frame, because the tests need its action as well as its
  // payload: JPEG bytes on success, a text on an error.
  ReceivedFrame preview(const std::filesystem::path& path) {
    return host().call(FunctionNumber::extractRawPreviewBytes, encode_arguments(path.string()));
  }
  TempDir photos_;
};

TEST_F(PreviewApiTest, APhotoComesBackWholeAsJpeg) {
  write_jpeg(photos_ / "a.jpg", noise_image(120, 80, PixelLayout::Rgb8, 3));
  const ReceivedFrame reply = preview(photos_ / "a.jpg");
  ASSERT_EQ(reply.action, kSuccess);
  const Bytes jpeg = reply.decode<Bytes>();
  tjhandle decompressor = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  // Reading the header is enough to prove that the bytes are a JPEG of the original size. EXPECT
  // lets the test go on after a failure, so the decompressor is still destroyed.
  EXPECT_EQ(tjDecompressHeader3(decompressor, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace),
            0);
  tjDestroy(decompressor);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 80);
  // The preview touches neither the index nor the thumbnails.
  EXPECT_FALSE(std::filesystem::exists(index_path()));
}

TEST_F(PreviewApiTest, AFileThatIsNoImageIsADeclaredError) {
  write_file(photos_ / "notes.nef", "no preview in here");
  write_file(photos_ / "plain.jpg", "no JPEG either");
  // The last name is never written, so a missing file is covered too. Each case must give kError,
  // which is a different action from the kFailure of an index that cannot be opened.
  for (const char* name : {"notes.nef", "plain.jpg", "missing.jpg"}) {
    const ReceivedFrame reply = preview(photos_ / name);
    EXPECT_EQ(reply.action, kError) << name;
    EXPECT_FALSE(reply.text().empty()) << name;
  }
}

}  // namespace
}  // namespace tovrin::testing
