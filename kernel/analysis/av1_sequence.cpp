#include "analysis/av1_sequence.h"

#include <algorithm>
#include <vector>

#include "analysis/bit_reader.h"

namespace tovrin::av1 {
namespace {

constexpr uint32_t kSequenceHeaderObu = 1;

// An unsigned variable-length code of the timing information.
void skip_uvlc(BitReader& reader) {
  const int zeros = reader.leading_zeros(1 << 30);
  if (zeros < 32) reader.skip(zeros);
}

// The fields of a sequence header before the frame size (timing, decoder
// model and operating points).
void skip_to_frame_size(BitReader& reader) {
  reader.skip(3 + 1);         // profile, still picture
  if (reader.bits(1) != 0) {  // reduced still-picture header
    reader.skip(5);           // level
    return;
  }
  bool decoder_model = false;
  int buffer_delay_bits = 0;
  if (reader.bits(1) != 0) {                     // timing information
    reader.skip(32 + 32);                        // display tick, time scale
    if (reader.bits(1) != 0) skip_uvlc(reader);  // equal picture interval: ticks per picture
    decoder_model = reader.bits(1) != 0;
    if (decoder_model) {
      buffer_delay_bits = int(reader.bits(5)) + 1;
      reader.skip(32 + 5 + 5);  // decoding tick, removal and presentation time lengths
    }
  }
  const bool initial_display_delay = reader.bits(1) != 0;
  const uint32_t operating_points = reader.bits(5) + 1;
  for (uint32_t i = 0; i < operating_points && !reader.failed(); ++i) {
    reader.skip(12);                         // operating point
    if (reader.bits(5) > 7) reader.skip(1);  // level; tier
    if (decoder_model && reader.bits(1) != 0) reader.skip(2 * buffer_delay_bits + 1);
    if (initial_display_delay && reader.bits(1) != 0) reader.skip(4);
  }
}

std::optional<PictureSize> sequence_max_frame(std::span<const uint8_t> payload) {
  BitReader reader(payload);
  skip_to_frame_size(reader);
  const int width_bits = int(reader.bits(4)) + 1;
  const int height_bits = int(reader.bits(4)) + 1;
  const uint64_t width = uint64_t(reader.bits(width_bits)) + 1;
  const uint64_t height = uint64_t(reader.bits(height_bits)) + 1;
  if (reader.failed() || width > UINT32_MAX || height > UINT32_MAX) return std::nullopt;
  return PictureSize{uint32_t(width), uint32_t(height)};
}

}  // namespace

std::optional<PictureSize> max_frame_size(uint64_t length, const ReadAt& read) {
  // A sequence header codes the frame size within its first few dozen bytes.
  constexpr uint64_t kSequenceHeaderPrefix = 128;
  std::optional<PictureSize> largest;
  auto byte_at = [&](uint64_t at) -> std::optional<uint8_t> {
    uint8_t byte = 0;
    if (at >= length || !read(at, {&byte, 1})) return std::nullopt;
    return byte;
  };
  for (uint64_t at = 0; at < length;) {
    const std::optional<uint8_t> header = byte_at(at++);
    if (!header) break;
    if (*header & 0x04) ++at;  // extension byte
    uint64_t size = length - std::min(at, length);
    if (*header & 0x02) {  // a LEB128 size of at most 8 bytes
      uint64_t coded = 0;
      bool complete = false;
      for (int i = 0; i < 8 && !complete; ++i) {
        const std::optional<uint8_t> byte = byte_at(at++);
        if (!byte) return largest;
        coded |= uint64_t(*byte & 0x7F) << (7 * i);
        complete = (*byte & 0x80) == 0;
      }
      if (!complete || at > length) break;
      size = std::min(coded, length - at);
    }
    if (((*header >> 3) & 0x0F) == kSequenceHeaderObu) {
      std::vector<uint8_t> payload(size_t(std::min(size, kSequenceHeaderPrefix)));
      const std::optional<PictureSize> frame = read(at, payload) ? sequence_max_frame(payload) : std::nullopt;
      if (frame && (!largest || uint64_t(frame->width) * frame->height > uint64_t(largest->width) * largest->height)) {
        largest = frame;
      }
    }
    at += size;
  }
  return largest;
}

std::optional<PictureSize> max_frame_size(std::span<const uint8_t> obus) {
  return max_frame_size(obus.size(), [&](uint64_t offset, std::span<uint8_t> out) {
    if (offset > obus.size() || out.size() > obus.size() - offset) return false;
    std::copy_n(obus.begin() + std::ptrdiff_t(offset), out.size(), out.begin());
    return true;
  });
}

}  // namespace tovrin::av1
