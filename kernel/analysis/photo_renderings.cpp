/*
 * Makes the reduced images of a photo in a single pass over its rows. A decoder calls begin, then
 * for each row may ask next_row_place where to write it before handing it to add_row; finish comes
 * last. Rows collect without alpha in one block, which goes to every active resize when it is full
 * and once more at the end if rows remain.
 */
#include "analysis/photo_renderings.h"

#include <cstring>

#include "analysis/classify.h"
#include "analysis/embedding.h"
#include "analysis/hash.h"
#include "analysis/pixel_convert.h"
#include "analysis/quality.h"
#include "analysis/thumbnail_writer.h"

namespace tovrin {

void PhotoRenderingsBuilder::begin(uint32_t width, uint32_t height, PixelLayout source_layout) {
  result_.source_layout = source_layout;
  result_.source_width = width;
  result_.source_height = height;
  width_ = width;
  const PixelLayout layout = without_alpha(source_layout);
  // Set again for each picture, so that a layout with alpha from an earlier begin cannot linger.
  alpha_layout_.reset();
  if (layout != source_layout) alpha_layout_ = source_layout;
  // Widened before multiplying, so wide rows of large pixels do not overflow 32 bits.
  row_bytes_ = size_t(width) * bytes_per_pixel(layout);
  block_.resize(row_bytes_ * resize::ROWS_PER_BLOCK);
  rows_in_block_ = 0;
  // Both sides are forced to the same length, so a picture that is not square is squeezed, not
  // cropped.
  auto square = [&](uint32_t side) { return resize::triangle_rows(width, height, layout, side, side); };
  if (with_thumbnail_file_) {
    const thumbnail_writer::Size size = thumbnail_writer::fitted_size(width, height);
    thumbnail_file_ = resize::box_thumbnail_rows(width, height, layout, size.width, size.height);
  }
  hash_square_ = square(hash::HASH_SIDE);
  screenshot_thumb_ = square(classify::THUMB_SIDE);
  embedding_square_ = square(embedding::INPUT_SIDE);
  const quality::Size working = quality::working_size(width, height);
  quality_working_ = resize::triangle_rows(width, height, layout, working.width, working.height);
  // The list holds plain pointers to resizes owned by the members above. Those were just replaced,
  // so older pointers would dangle.
  all_.clear();
  for (auto* resize : {thumbnail_file_.get(), hash_square_.get(), screenshot_thumb_.get(), embedding_square_.get(),
                       quality_working_.get()}) {
    if (resize != nullptr) all_.push_back(resize);
  }
}

// Takes one row of the source layout. The row may already lie in its slot when the decoder used
// next_row_place, and then nothing is copied.
void PhotoRenderingsBuilder::add_row(const uint8_t* row) {
  uint8_t* slot = block_.data() + rows_in_block_ * row_bytes_;
  if (alpha_layout_) {
    drop_alpha(row, width_, *alpha_layout_, slot);
  } else if (row != slot) {
    std::memcpy(slot, row, row_bytes_);
  }
  // Passing on the block as soon as it fills guarantees that the next row has a free slot.
  if (++rows_in_block_ == resize::ROWS_PER_BLOCK) pass_block();
}

uint8_t* PhotoRenderingsBuilder::next_row_place() {
  // A row with alpha is copied without it, from wherever the decoder put it.
  return alpha_layout_ ? nullptr : block_.data() + rows_in_block_ * row_bytes_;
}

void PhotoRenderingsBuilder::pass_block() {
  for (resize::RowResize* resize : all_) resize->add_rows(block_.data(), row_bytes_, rows_in_block_);
  rows_in_block_ = 0;
}

PhotoRenderings PhotoRenderingsBuilder::finish() {
  // The last block is usually partial: with blocks of 8 rows, a photo of 20 rows would pass 8 and
  // 8, leaving 4 to pass here. Without this the resizes would miss the bottom rows.
  if (rows_in_block_ > 0) pass_block();
  if (thumbnail_file_) result_.thumbnail_file = thumbnail_file_->finish();
  result_.hash_square = hash_square_->finish();
  result_.screenshot_thumb = screenshot_thumb_->finish();
  result_.embedding_square = embedding_square_->finish();
  result_.quality_working = quality_working_->finish();
  // Moves the images out, leaving the builder without a usable result for a second call.
  return std::move(result_);
}

}  // namespace tovrin
