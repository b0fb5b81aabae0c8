#include "analysis/heif_coded_size.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "analysis/av1_sequence.h"

namespace tovrin::heif {
namespace {

using exif::ByteSource;

// An SPS codes its picture size within its first few dozen bytes.
constexpr size_t kSpsPrefixBytes = 256;

struct Box {
  std::array<char, 4> type{};
  uint64_t begin = 0;  // payload
  uint64_t end = 0;
  bool is(std::string_view name) const { return std::string_view(type.data(), 4) == name; }
};

// Sequential big-endian reads inside [position, end). A read outside fails
// the cursor for good and gives 0.
class Cursor {
 public:
  Cursor(const ByteSource& file, uint64_t begin, uint64_t end) : file_(file), position_(begin), end_(end) {}

  uint64_t uint(size_t bytes) {
    std::array<uint8_t, 8> buffer{};
    if (bytes > buffer.size() || !read({buffer.data(), bytes})) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | buffer[i];
    return value;
  }
  bool read(std::span<uint8_t> out) {
    if (!ok_ || out.size() > end_ - position_ || !file_.read(position_, out)) return ok_ = false;
    position_ += out.size();
    return true;
  }
  void skip(uint64_t bytes) {
    if (bytes > end_ - position_) ok_ = false;
    if (ok_) position_ += bytes;
  }
  uint64_t position() const { return position_; }
  bool ok() const { return ok_; }

 private:
  const ByteSource& file_;
  uint64_t position_;
  uint64_t end_;
  bool ok_ = true;
};

// Calls `visit` with each box in [begin, end), in order, until a header does
// not fit.
void each_box(const ByteSource& file, uint64_t begin, uint64_t end, const std::function<void(const Box&)>& visit) {
  for (uint64_t at = begin; end - at >= 8;) {
    Cursor cursor(file, at, end);
    uint64_t size = cursor.uint(4);
    Box box;
    cursor.read({reinterpret_cast<uint8_t*>(box.type.data()), 4});
    if (size == 1) size = cursor.uint(8);
    if (size == 0) size = end - at;
    if (!cursor.ok() || size < cursor.position() - at || size > end - at) return;
    box.begin = cursor.position();
    box.end = at + size;
    visit(box);
    at = box.end;
  }
}

std::optional<Box> find_box(const ByteSource& file, uint64_t begin, uint64_t end, std::string_view type) {
  std::optional<Box> found;
  each_box(file, begin, end, [&](const Box& box) {
    if (!found && box.is(type)) found = box;
  });
  return found;
}

// A full box's payload after its version and flags; the version.
uint8_t full_box_version(Cursor& cursor) {
  const uint8_t version = uint8_t(cursor.uint(1));
  cursor.skip(3);
  return version;
}

// A stretch of bytes of an item's data.
struct Extent {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// The part of an extent that lies in the file; length 0 means "to the end".
Extent within_file(const ByteSource& file, uint64_t offset, uint64_t length) {
  const uint64_t rest = file.size() - std::min(offset, file.size());
  return {offset, length == 0 ? rest : std::min(length, rest)};
}

constexpr uint32_t fourcc(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
         uint8_t(code[3]);
}

struct Item {
  uint32_t id = 0;
  uint32_t type = 0;
};

// The items and their types ("iinf").
std::vector<Item> items_of(const ByteSource& file, const Box& iinf) {
  Cursor cursor(file, iinf.begin, iinf.end);
  cursor.skip(cursor.uint(1) == 0 ? 3 + 2 : 3 + 4);  // flags, entry count
  std::vector<Item> items;
  if (!cursor.ok()) return items;
  each_box(file, cursor.position(), iinf.end, [&](const Box& infe) {
    if (!infe.is("infe")) return;
    Cursor entry(file, infe.begin, infe.end);
    const uint8_t version = full_box_version(entry);
    if (version < 2) return;
    Item item;
    item.id = uint32_t(entry.uint(version == 2 ? 2 : 4));
    entry.skip(2);  // protection index
    item.type = uint32_t(entry.uint(4));
    if (entry.ok()) items.push_back(item);
  });
  return items;
}

// The extents of every item ("iloc") whose data lies in the file or in
// "idat" (at `idat_begin`); other construction methods are not decoded.
std::map<uint32_t, std::vector<Extent>> item_extents(const ByteSource& file, const Box& iloc,
                                                     std::optional<uint64_t> idat_begin) {
  Cursor cursor(file, iloc.begin, iloc.end);
  const uint8_t version = full_box_version(cursor);
  const uint8_t sizes = uint8_t(cursor.uint(1));
  const uint8_t more_sizes = uint8_t(cursor.uint(1));
  const size_t offset_size = sizes >> 4, length_size = sizes & 15, base_offset_size = more_sizes >> 4;
  const size_t index_size = version == 1 || version == 2 ? more_sizes & 15 : 0;
  const uint64_t count = cursor.uint(version < 2 ? 2 : 4);
  std::map<uint32_t, std::vector<Extent>> items;
  for (uint64_t i = 0; i < count && cursor.ok(); ++i) {
    const uint32_t id = uint32_t(cursor.uint(version < 2 ? 2 : 4));
    const uint64_t method = version == 1 || version == 2 ? cursor.uint(2) & 15 : 0;
    cursor.skip(2);  // data reference index
    const uint64_t base = cursor.uint(base_offset_size);
    const uint64_t extent_count = cursor.uint(2);
    std::vector<Extent> extents;
    for (uint64_t e = 0; e < extent_count && cursor.ok(); ++e) {
      cursor.skip(index_size);
      const uint64_t offset = base + cursor.uint(offset_size);
      const uint64_t length = cursor.uint(length_size);
      if (method == 0) extents.push_back(within_file(file, offset, length));
      if (method == 1 && idat_begin) extents.push_back(within_file(file, *idat_begin + offset, length));
    }
    if (cursor.ok()) items[id] = std::move(extents);
  }
  return items;
}

// Reads the coded data of one item as the decoder gets it: NAL units, each
// after its 4-byte big-endian length, across the item's extents.
class ItemData {
 public:
  ItemData(const ByteSource& file, std::vector<Extent> extents) : file_(file), extents_(std::move(extents)) {
    for (const Extent& extent : extents_) size_ += extent.length;
  }
  uint64_t size() const { return size_; }

  bool read(uint64_t at, std::span<uint8_t> out) const {
    size_t done = 0;
    for (const Extent& extent : extents_) {
      if (done == out.size()) break;
      if (at >= extent.length) {
        at -= extent.length;
        continue;
      }
      const size_t n = size_t(std::min<uint64_t>(extent.length - at, out.size() - done));
      if (!file_.read(extent.offset + at, out.subspan(done, n))) return false;
      done += n;
      at = 0;
    }
    return done == out.size();
  }

 private:
  const ByteSource& file_;
  std::vector<Extent> extents_;
  uint64_t size_ = 0;
};

class Largest {
 public:
  void consider(std::span<const uint8_t> sps) {
    if (const std::optional<PictureSize> size = hevc::sps_picture_size(sps)) consider(*size);
  }
  void consider(const PictureSize& size) {
    if (!largest_ || pixels(size) > pixels(*largest_)) largest_ = size;
  }
  const std::optional<PictureSize>& value() const { return largest_; }

 private:
  static uint64_t pixels(const PictureSize& size) { return uint64_t(size.width) * size.height; }
  std::optional<PictureSize> largest_;
};

// Every SPS of an "hvcC" decoder configuration record.
void consider_configuration(const ByteSource& file, const Box& hvcc, Largest& largest) {
  constexpr uint64_t kFixedFields = 22;
  Cursor cursor(file, hvcc.begin, hvcc.end);
  cursor.skip(kFixedFields);
  const uint64_t arrays = cursor.uint(1);
  for (uint64_t a = 0; a < arrays && cursor.ok(); ++a) {
    cursor.skip(1);  // completeness and unit type; each unit's own header says the type
    const uint64_t units = cursor.uint(2);
    for (uint64_t u = 0; u < units && cursor.ok(); ++u) {
      const uint64_t length = cursor.uint(2);
      std::vector<uint8_t> unit(std::min<uint64_t>(length, kSpsPrefixBytes));
      if (!cursor.read(unit)) break;
      cursor.skip(length - unit.size());
      if (hevc::nal_unit_type(unit) == hevc::kSpsNalType) largest.consider(unit);
    }
  }
}

// Every SPS in an item's coded data.
void consider_item(const ItemData& data, Largest& largest) {
  for (uint64_t at = 0; data.size() - at >= 4 + 2;) {
    std::array<uint8_t, 6> head;
    if (!data.read(at, head)) return;
    const uint64_t length = (uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    if (length > data.size() - at - 4) return;
    if (hevc::nal_unit_type(std::span(head).subspan(4)) == hevc::kSpsNalType) {
      std::vector<uint8_t> unit(std::min<uint64_t>(length, kSpsPrefixBytes));
      if (data.read(at + 4, unit)) largest.consider(unit);
    }
    at += 4 + length;
  }
}

// The sequence headers of an AV1 decoder configuration ("av1C": four bytes,
// then configuration OBUs) or of an "av01" item's data.
void consider_av1(uint64_t length, const av1::ReadAt& read, Largest& largest) {
  if (const std::optional<PictureSize> frame = av1::max_frame_size(length, read)) largest.consider(*frame);
}

// The output canvas of a derived image: a grid of tiles ("grid") or an
// overlay ("iovl"), which the decoder allocates at the size its data declare.
void consider_canvas(const ItemData& data, uint32_t type, Largest& largest) {
  std::array<uint8_t, 2 + 8 + 8> head{};
  const size_t before_size = type == fourcc("grid") ? 4 : 2 + 8;        // rows and columns; fill values
  if (!data.read(0, std::span(head).first(2)) || head[0] != 0) return;  // version 0 only
  const size_t field = head[1] & 1 ? 4 : 2;
  if (!data.read(0, std::span(head).first(before_size + 2 * field))) return;
  uint64_t width = 0, height = 0;
  for (size_t i = 0; i < field; ++i) {
    width = width << 8 | head[before_size + i];
    height = height << 8 | head[before_size + field + i];
  }
  if (width > 0 && height > 0) largest.consider(PictureSize{uint32_t(width), uint32_t(height)});
}

}  // namespace

Result<std::optional<PictureSize>, std::string> largest_decoded_picture(const ByteSource& file) {
  Largest largest;
  const std::optional<Box> meta = find_box(file, 0, file.size(), "meta");
  if (!meta) return largest.value();
  const uint64_t children = meta->begin + 4;  // after version and flags
  if (children > meta->end) return largest.value();

  if (const auto iprp = find_box(file, children, meta->end, "iprp")) {
    if (const auto ipco = find_box(file, iprp->begin, iprp->end, "ipco")) {
      each_box(file, ipco->begin, ipco->end, [&](const Box& property) {
        if (property.is("hvcC")) consider_configuration(file, property, largest);
        constexpr uint64_t kAv1cFields = 4;
        if (property.is("av1C") && property.end - property.begin >= kAv1cFields) {
          const uint64_t obus = property.begin + kAv1cFields;
          consider_av1(
              property.end - obus, [&](uint64_t at, std::span<uint8_t> out) { return file.read(obus + at, out); },
              largest);
        }
      });
    }
  }

  const std::optional<Box> iinf = find_box(file, children, meta->end, "iinf");
  const std::optional<Box> iloc = find_box(file, children, meta->end, "iloc");
  if (!iinf || !iloc) return largest.value();
  const std::optional<Box> idat = find_box(file, children, meta->end, "idat");
  const auto extents = item_extents(file, *iloc, idat ? std::optional(idat->begin) : std::nullopt);
  uint64_t walked = 0;
  for (const Item& item : items_of(file, *iinf)) {
    const auto found = extents.find(item.id);
    if (found == extents.end()) continue;
    const ItemData data(file, found->second);
    if (item.type == fourcc("grid") || item.type == fourcc("iovl")) consider_canvas(data, item.type, largest);
    if (item.type != fourcc("hvc1") && item.type != fourcc("av01")) continue;
    walked += data.size();
    if (walked > file.size()) return Err{std::string("HEIF images share their coded data")};
    if (item.type == fourcc("hvc1")) consider_item(data, largest);
    if (item.type == fourcc("av01")) {
      consider_av1(
          data.size(), [&](uint64_t at, std::span<uint8_t> out) { return data.read(at, out); }, largest);
    }
  }
  return largest.value();
}

}  // namespace tovrin::heif
