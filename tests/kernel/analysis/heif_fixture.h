// HEIF files written byte by byte, with the HEVC sequence parameter sets the
// test chooses: a declared size ("ispe") and coded sizes that need not agree.
// Nothing is coded beyond the parameter sets; the files are for the checks
// that run before decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovrin::testing {

using Bytes = std::vector<uint8_t>;

// Writes bits most significant first.
class BitWriter {
 public:
  void bits(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bit((value >> i) & 1);
  }
  void unsigned_golomb(uint32_t value) {
    const uint64_t coded = uint64_t(value) + 1;
    int length = 0;
    while ((coded >> length) > 1) ++length;
    bits(0, length);
    bits(coded, length + 1);
  }
  // The stop bit and zeros up to the byte's end.
  Bytes finish() {
    bit(1);
    while (count_ % 8 != 0) bit(0);
    return bytes_;
  }

 private:
  void bit(uint64_t b) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= uint8_t(0x80 >> (count_ % 8));
    ++count_;
  }
  Bytes bytes_;
  size_t count_ = 0;
};

struct SpsFields {
  uint32_t width = 64;
  uint32_t height = 64;
  uint32_t max_sub_layers_minus1 = 0;  // each sub-layer with profile and level
  uint32_t chroma_format = 1;
  uint32_t compatibility_flags = 0x60000000;  // 0 makes runs of zero bytes
};

// An SPS NAL unit (header, emulation prevention bytes in place).
inline Bytes sps_unit(const SpsFields& f) {
  BitWriter w;
  w.bits(0, 4);  // video parameter set id
  w.bits(f.max_sub_layers_minus1, 3);
  w.bits(1, 1);  // temporal id nesting
  auto profile = [&] {
    w.bits(0, 2);  // profile space
    w.bits(0, 1);  // tier
    w.bits(1, 5);  // Main
    w.bits(f.compatibility_flags, 32);
    w.bits(0, 48);  // source and constraint flags
  };
  profile();
  w.bits(90, 8);  // level
  for (uint32_t i = 0; i < f.max_sub_layers_minus1; ++i) w.bits(0b11, 2);
  if (f.max_sub_layers_minus1 > 0) {
    for (uint32_t i = f.max_sub_layers_minus1; i < 8; ++i) w.bits(0, 2);
  }
  for (uint32_t i = 0; i < f.max_sub_layers_minus1; ++i) {
    profile();
    w.bits(90, 8);
  }
  w.unsigned_golomb(0);  // sequence parameter set id
  w.unsigned_golomb(f.chroma_format);
  if (f.chroma_format == 3) w.bits(0, 1);
  w.unsigned_golomb(f.width);
  w.unsigned_golomb(f.height);
  w.bits(0, 1);               // no conformance window
  Bytes unit = {0x42, 0x01};  // NAL header: type 33
  int zeros = 0;
  for (uint8_t byte : w.finish()) {
    if (zeros >= 2 && byte <= 3) {
      unit.push_back(0x03);
      zeros = 0;
    }
    unit.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return unit;
}

// A coded slice stand-in: a NAL unit of type 19 (an IDR picture) of `size` bytes.
inline Bytes slice_unit(size_t size = 16) {
  Bytes unit(size, 0xAA);
  unit[0] = 19 << 1;
  unit[1] = 0x01;
  return unit;
}

struct Av1Fields {
  uint32_t width = 64;
  uint32_t height = 64;
  bool reduced_still_picture = true;
  int operating_points = 1;  // with timing, a decoder model and display delays when not reduced
  bool size_field = true;
};

// An AV1 sequence header OBU.
inline Bytes av1_sequence_header(const Av1Fields& f) {
  BitWriter w;
  w.bits(0, 3);  // profile
  w.bits(1, 1);  // still picture
  w.bits(f.reduced_still_picture, 1);
  if (f.reduced_still_picture) {
    w.bits(8, 5);  // level
  } else {
    w.bits(1, 1);  // timing information
    w.bits(1001, 32);
    w.bits(60000, 32);
    w.bits(1, 1);        // equal picture interval
    w.bits(0b00101, 5);  // ticks per picture - 1 = 4, as a uvlc
    w.bits(1, 1);        // decoder model
    w.bits(9, 5);        // buffer delay length - 1
    w.bits(90000, 32);
    w.bits(31, 5);
    w.bits(31, 5);
    w.bits(1, 1);  // initial display delays
    w.bits(f.operating_points - 1, 5);
    for (int i = 0; i < f.operating_points; ++i) {
      w.bits(0x101, 12);
      w.bits(9, 5);  // level 9: a tier bit follows
      w.bits(0, 1);
      w.bits(1, 1);  // decoder model for this point
      w.bits(0, 10);
      w.bits(0, 10);
      w.bits(1, 1);
      w.bits(1, 1);  // initial display delay for this point
      w.bits(3, 4);
    }
  }
  w.bits(15, 4);  // 16-bit width
  w.bits(15, 4);  // 16-bit height
  w.bits(f.width - 1, 16);
  w.bits(f.height - 1, 16);
  w.bits(0, 3);  // frame id numbers, 128 x 128 superblocks, filter intra (cut here)
  const Bytes payload = w.finish();
  Bytes obu = {uint8_t(1 << 3 | (f.size_field ? 0x02 : 0))};
  if (f.size_field) obu.push_back(uint8_t(payload.size()));  // one LEB128 byte
  obu.insert(obu.end(), payload.begin(), payload.end());
  return obu;
}

// An OBU of padding (type 15) of `size` bytes, its size in two LEB128 bytes.
inline Bytes av1_padding(size_t size) {
  Bytes obu = {uint8_t(15 << 3 | 0x02), uint8_t(0x80 | (size & 0x7F)), uint8_t(size >> 7)};
  obu.resize(obu.size() + size, 0);
  return obu;
}

struct HeifParts {
  uint32_t declared_width = 64;  // "ispe"
  uint32_t declared_height = 64;
  std::vector<Bytes> configuration;  // NAL units of the "hvcC" record
  std::vector<Bytes> coded;          // NAL units of the item data
  int items = 1;                     // "hvc1" items, all of the same data
  // "grid" or "iovl": the primary item is then that derived image of the
  // "hvc1" items, on a canvas of this size (in the "idat" box).
  std::string derived;
  uint32_t canvas_width = 0;
  uint32_t canvas_height = 0;
  // "av01": the coded items are AV1, their data the `coded` OBUs as they
  // stand, and an "av1C" property carries `av1_configuration` OBUs.
  std::string coded_type = "hvc1";
  Bytes av1_configuration;
};

namespace heif_bytes {

// `value` in `bytes` big-endian bytes (zeros above its 8).
inline void put(Bytes& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(i < 8 ? uint8_t(value >> (8 * i)) : 0);
}
inline void put(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
inline void put(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

inline Bytes box(const std::string& type, const Bytes& payload) {
  Bytes out;
  put(out, 8 + payload.size(), 4);
  put(out, type);
  put(out, payload);
  return out;
}
inline Bytes full_box(const std::string& type, uint8_t version, const Bytes& payload) {
  Bytes body;
  put(body, version, 1);
  put(body, 0, 3);
  put(body, payload);
  return box(type, body);
}

// The data of a derived image: version 0, 32-bit sizes.
inline Bytes derived_data(const HeifParts& parts) {
  Bytes data;
  put(data, 0, 1);
  put(data, 1, 1);
  if (parts.derived == "grid")
    put(data, 0, 2);  // one row, one column
  else
    put(data, 0, 8);  // fill values
  put(data, parts.canvas_width, 4);
  put(data, parts.canvas_height, 4);
  if (parts.derived == "iovl") put(data, 0, 8 * parts.items);  // offsets
  return data;
}

inline Bytes infe(int id, const std::string& type) {
  Bytes entry;
  put(entry, id, 2);
  put(entry, 0, 2);
  put(entry, type);
  put(entry, 0, 1);
  return full_box("infe", 2, entry);
}

// Item 1 is the primary image: the first coded item, or the derived image
// whose data lie in "idat" (version 1 "iloc", construction method 1).
inline Bytes meta(const HeifParts& parts, uint32_t data_offset, uint32_t data_length) {
  const bool derived = !parts.derived.empty();
  const int first_coded = derived ? 2 : 1;
  const int count = parts.items + (derived ? 1 : 0);
  Bytes hdlr, pitm, iinf, iloc, hvcc, ispe, ipma, dimg;
  put(hdlr, 0, 4);
  put(hdlr, "pict");
  put(hdlr, 0, 13);  // reserved, empty name
  put(pitm, 1, 2);
  put(iinf, count, 2);
  put(iloc, 0x44, 1);  // 4-byte offsets and lengths
  put(iloc, 0x00, 1);  // no base offset
  put(iloc, count, 2);
  put(ipma, count, 4);
  if (derived) {
    put(iinf, infe(1, parts.derived));
    put(iloc, 1, 2);
    put(iloc, 1, 2);  // construction method 1: in "idat"
    put(iloc, 0, 2);
    put(iloc, 1, 2);
    put(iloc, 0, 4);
    put(iloc, derived_data(parts).size(), 4);
    put(ipma, 1, 2);
    put(ipma, 1, 1);
    put(ipma, 0x02, 1);  // ispe
    put(dimg, 1, 2);
    put(dimg, parts.items, 2);
  }
  for (int id = first_coded; id < first_coded + parts.items; ++id) {
    put(iinf, infe(id, parts.coded_type));
    put(iloc, id, 2);
    if (derived) put(iloc, 0, 2);  // construction method 0: in the file
    put(iloc, 0, 2);               // data reference
    put(iloc, 1, 2);               // one extent
    put(iloc, data_offset, 4);
    put(iloc, data_length, 4);
    put(ipma, id, 2);
    put(ipma, 2, 1);
    put(ipma, 0x81, 1);  // hvcC, essential
    put(ipma, 0x02, 1);  // ispe
    put(dimg, id, 2);
  }
  put(hvcc, 1, 1);     // configuration version
  put(hvcc, 0x01, 1);  // Main profile
  put(hvcc, 0x60000000, 4);
  put(hvcc, 0x900000000000, 6);
  put(hvcc, 90, 1);
  put(hvcc, 0xF000, 2);
  put(hvcc, 0xFC, 1);
  put(hvcc, 0xFD, 1);  // 4:2:0
  put(hvcc, 0xF8, 1);
  put(hvcc, 0xF8, 1);
  put(hvcc, 0, 2);
  put(hvcc, 0x0F, 1);  // 4-byte unit lengths
  put(hvcc, 1, 1);     // one array
  put(hvcc, 0x80 | 33, 1);
  put(hvcc, parts.configuration.size(), 2);
  for (const Bytes& unit : parts.configuration) {
    put(hvcc, unit.size(), 2);
    put(hvcc, unit);
  }
  put(ispe, parts.declared_width, 4);
  put(ispe, parts.declared_height, 4);
  const Bytes ipco = box("ipco", [&] {
    Bytes children = box("hvcC", hvcc);
    put(children, full_box("ispe", 0, ispe));
    if (parts.coded_type == "av01") {
      Bytes av1c = {0x81, 0x00, 0x0C, 0x00};
      put(av1c, parts.av1_configuration);
      put(children, box("av1C", av1c));
    }
    return children;
  }());
  Bytes iprp = ipco;
  put(iprp, full_box("ipma", 0, ipma));
  Bytes children = full_box("hdlr", 0, hdlr);
  put(children, full_box("pitm", 0, pitm));
  put(children, full_box("iinf", 0, iinf));
  put(children, full_box("iloc", derived ? 1 : 0, iloc));
  if (derived) {
    put(children, box("idat", derived_data(parts)));
    put(children, full_box("iref", 0, box("dimg", dimg)));
  }
  put(children, box("iprp", iprp));
  return full_box("meta", 0, children);
}

}  // namespace heif_bytes

// The whole file: ftyp, meta, mdat with the coded units.
inline Bytes heif_file(const HeifParts& parts) {
  using namespace heif_bytes;
  Bytes ftyp_payload;
  put(ftyp_payload, "heic");
  put(ftyp_payload, 0, 4);
  put(ftyp_payload, "mif1heic");
  const Bytes ftyp = box("ftyp", ftyp_payload);
  Bytes data;
  for (const Bytes& unit : parts.coded) {
    if (parts.coded_type == "hvc1") put(data, unit.size(), 4);
    put(data, unit);
  }
  // The meta box's size does not depend on the offset it records.
  const size_t meta_size = meta(parts, 0, 0).size();
  const uint32_t data_offset = uint32_t(ftyp.size() + meta_size + 8);
  Bytes file = ftyp;
  put(file, meta(parts, data_offset, uint32_t(data.size())));
  put(file, box("mdat", data));
  return file;
}

}  // namespace tovrin::testing
