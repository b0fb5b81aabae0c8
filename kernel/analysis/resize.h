// Image resampling for the analysis: the separable triangle filter that every
// measurement resizes with, and the box-average scaling of the thumbnail files.
//
// The digests and embeddings stored in the index depend on the exact output of
// triangle(): its arithmetic (32-bit floats, vertical pass first, weights
// normalised per output line, rounding to nearest at the end) is fixed by
// golden-hash tests and must not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/image.h"

namespace tovrin::resize {

// Resamples `image` to exactly width × height (the aspect ratio is not kept)
// with a triangle (linear) filter whose support widens with the shrink ratio,
// so every source pixel contributes when shrinking and neighbours are
// interpolated when enlarging. The result has the layout of `image`; integer
// samples are rounded to nearest (halves away from zero) and clamped, float
// samples clamped to [0, 1]. The same size returns a copy. An empty source or
// a zero target size gives an all-zero image of the target size.
// Pure; safe to call from any number of threads.
Image triangle(const Image& image, uint32_t width, uint32_t height);

// Fast thumbnail scaling to exactly width × height, layout kept. When neither
// side grows, each target pixel is the rounded average of the block of source
// pixels that falls into it; the blocks partition the source, so each source
// pixel counts towards exactly one target pixel. When a side grows, the
// pixels are interpolated (triangle()). Empty inputs as for triangle().
// Pure; safe to call from any number of threads.
Image box_thumbnail(const Image& image, uint32_t width, uint32_t height);

// The rows a shrinking triangle resize sums at once (in blocks starting at
// multiples of it): a caller gathering rows gives them in such blocks.
inline constexpr uint32_t ROWS_PER_BLOCK = 16;

// A resize fed the source one row at a time, top to bottom, holding only a
// few rows of sums: several resizes of one photo can share one pass over its
// rows while they are in cache, or take rows straight from a decoder. The
// result is exactly that of the whole-image function it stands for.
// One object is used by one thread at a time.
class RowResize {
 public:
  virtual ~RowResize() = default;
  // The next source row: width × bytes_per_pixel(layout) bytes, borrowed for
  // the call. Called exactly `height` times.
  virtual void add_row(const uint8_t* row) = 0;
  // The next `count` source rows, `stride` bytes apart, borrowed for the call:
  // the same as adding them one at a time, which is what this does unless a
  // resize gains from seeing several rows at once.
  virtual void add_rows(const uint8_t* rows, size_t stride, uint32_t count);
  // The result, once every row was added. Called once.
  virtual Image finish() = 0;
};

// triangle() of a width × height source of `layout`, fed by rows.
std::unique_ptr<RowResize> triangle_rows(uint32_t width, uint32_t height, PixelLayout layout, uint32_t to_width,
                                         uint32_t to_height);
// box_thumbnail() of a width × height source of `layout`, fed by rows.
std::unique_ptr<RowResize> box_thumbnail_rows(uint32_t width, uint32_t height, PixelLayout layout, uint32_t to_width,
                                              uint32_t to_height);

// The vector units the 8-bit filter loops can use. Every path gives the same
// bytes; the widest one the processor supports is used by default.
enum class VectorPath { Plain, Avx2, Avx512 };

// The paths this processor supports, Plain first.
std::vector<VectorPath> supported_vector_paths();

// For tests, which prove that every path gives the same bytes: switches the
// path for the whole process. Not to be called while resizes run.
void use_vector_path(VectorPath path);

}  // namespace tovrin::resize
