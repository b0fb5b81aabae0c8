// The reduced renderings of a decoded photo that its analysis measures, all
// made in one pass over the photo's rows: each row feeds every resize while it
// is in cache, so the full-size pixels are read once instead of once per
// measurement. Each rendering equals the whole-image resize it stands for.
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

// Builds the renderings of a width × height photo of `layout` from its rows,
// given top to bottom. Holds a few rows of sums per rendering, never the photo.
// One object is used by one thread at a time.
class PhotoRenderingsBuilder {
 public:
  PhotoRenderingsBuilder(uint32_t width, uint32_t height, PixelLayout layout, bool with_thumbnail_file);

  // The next row: width × bytes_per_pixel(layout) bytes, borrowed for the
  // call. Called exactly `height` times.
  void add_row(const uint8_t* row);
  // The renderings, once every row was added. Called once.
  PhotoRenderings finish();

 private:
  PhotoRenderings result_;
  std::unique_ptr<resize::RowResize> thumbnail_file_;  // null when not asked for
  std::unique_ptr<resize::RowResize> hash_square_;
  std::unique_ptr<resize::RowResize> screenshot_thumb_;
  std::unique_ptr<resize::RowResize> embedding_square_;
  std::unique_ptr<resize::RowResize> quality_working_;
  std::vector<resize::RowResize*> all_;
};

// The renderings of a whole decoded image.
PhotoRenderings render_for_analysis(const Image& image, bool with_thumbnail_file);

}  // namespace tovrin
