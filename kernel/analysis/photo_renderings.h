// The reduced renderings of a decoded photo that its analysis measures, all
// made in one pass over the photo's rows: each row feeds every resize while it
// is in cache, so the full-size pixels are read once instead of once per
// measurement. Each rendering equals the whole-image resize it stands for,
// without the alpha channel: every measurement and the thumbnail file leave
// alpha out, and the resizes treat channels apart, so it is dropped from each
// row before them instead of being resized for nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/image.h"
#include "analysis/resize.h"

namespace tovrin {

struct PhotoRenderings {
  PixelLayout source_layout = PixelLayout::Rgb8;
  uint32_t source_width = 0;
  uint32_t source_height = 0;
  std::optional<Image> thumbnail_file;  // box-scaled to the thumbnail file's size, when asked for
  Image hash_square;                    // triangle, hash::HASH_SIDE square
  Image screenshot_thumb;               // triangle, classify::THUMB_SIDE square
  Image embedding_square;               // triangle, embedding::INPUT_SIDE square
  Image quality_working;                // triangle, quality::working_size
};

// Builds the renderings of a photo from its rows, given top to bottom by a
// decoder or by feed_rows. Holds a few rows of sums per rendering, never the
// photo. Rows are gathered into blocks that every resize then takes at once.
// One object is used by one thread at a time.
class PhotoRenderingsBuilder final : public ImageRowSink {
 public:
  explicit PhotoRenderingsBuilder(bool with_thumbnail_file) : with_thumbnail_file_(with_thumbnail_file) {}

  void begin(uint32_t width, uint32_t height, PixelLayout layout) override;
  void add_row(const uint8_t* row) override;
  uint8_t* next_row_place() override;
  // The renderings, once every row was added. Called once, after begin.
  PhotoRenderings finish();

 private:
  const bool with_thumbnail_file_;
  PhotoRenderings result_;
  std::unique_ptr<resize::RowResize> thumbnail_file_;  // null when not asked for
  std::unique_ptr<resize::RowResize> hash_square_;
  std::unique_ptr<resize::RowResize> screenshot_thumb_;
  std::unique_ptr<resize::RowResize> embedding_square_;
  std::unique_ptr<resize::RowResize> quality_working_;
  std::vector<resize::RowResize*> all_;
  void pass_block();

  uint32_t width_ = 0;
  // The source's layout when it has alpha (dropped as rows are gathered).
  std::optional<PixelLayout> alpha_layout_;
  // Rows gathered for the resizes, which take them a block at a time.
  std::vector<uint8_t> block_;
  size_t row_bytes_ = 0;
  uint32_t rows_in_block_ = 0;
};

}  // namespace tovrin
