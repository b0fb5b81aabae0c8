/*
 * Writes and reads the basic wire values from which RecordCodec builds lists, optionals and
 * records. Each put ends in append, which grows one malloc'd buffer until RecordWriter::take hands
 * it over. Each get goes through RecordReader::take, which checks the bounds before it moves the
 * position.
 */
#include "bridge/record_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "core/utf8.h"

static_assert(std::endian::native == std::endian::little,
              "the wire format is little-endian and written by plain copies");

namespace tovrin::bridge {

RecordWriter::~RecordWriter() { std::free(data_); }

void RecordWriter::append(const void* bytes, size_t count) {
  if (size_ + count > capacity_) {
    // Doubles from 64 until the bytes fit: with 60 held and 100 to add, 160 are needed, so
    // capacity goes 64, 128, 256.
    size_t capacity = capacity_ == 0 ? 64 : capacity_;
    while (capacity < size_ + count) capacity *= 2;
    // The result stays in its own variable because a failed realloc leaves the old block
    // allocated; data_ must still point to it for the destructor to free.
    auto* grown = static_cast<uint8_t*>(std::realloc(data_, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
  }
  // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
  if (count != 0) std::memcpy(data_ + size_, bytes, count);
  size_ += count;
}

void RecordWriter::put_u8(uint8_t value) { append(&value, 1); }
void RecordWriter::put_bool(bool value) { put_u8(value ? 1 : 0); }
void RecordWriter::put_i32(int32_t value) { append(&value, sizeof value); }
void RecordWriter::put_i64(int64_t value) { append(&value, sizeof value); }
void RecordWriter::put_f64(double value) { append(&value, sizeof value); }

void RecordWriter::put_count(size_t count) {
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw RecordFormatError("value too long for the bridge: " + std::to_string(count));
  }
  put_i32(static_cast<int32_t>(count));
}

// The result views either `text` or `repaired`, so both must outlive it.
std::string_view wire_text(std::string_view text, std::string& repaired) {
  if (is_valid_utf8(text)) return text;
  repaired = utf8_lossy(text);
  return repaired;
}

void RecordWriter::put_text(std::string_view text) {
  // Text goes on the wire as bytes do: a count, then the bytes.
  std::string repaired;
  const std::string_view wire = wire_text(text, repaired);
  put_bytes({reinterpret_cast<const uint8_t*>(wire.data()), wire.size()});
}

void RecordWriter::put_bytes(std::span<const uint8_t> bytes) {
  put_count(bytes.size());
  append(bytes.data(), bytes.size());
}

OwnedBytes RecordWriter::take() {
  if (size_ > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw RecordFormatError("message too long for the bridge: " + std::to_string(size_));
  }
  // Ownership moves without a copy; data_ must then be cleared, or the destructor would free the
  // same block again.
  OwnedBytes bytes(data_, static_cast<int32_t>(size_));
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  return bytes;
}

const uint8_t* RecordReader::take(size_t count) {
  // position_ never exceeds size_, so the subtraction cannot wrap, whereas position_ + count could
  // for a huge count.
  if (count > size_ - position_) {
    throw RecordFormatError("unexpected end of bridge message: needed " + std::to_string(count) + " bytes at offset " +
                            std::to_string(position_) + ", " + std::to_string(size_ - position_) + " left");
  }
  const uint8_t* start = data_ + position_;
  position_ += count;
  return start;
}

uint8_t RecordReader::get_u8() { return *take(1); }
bool RecordReader::get_bool() { return get_u8() != 0; }

int32_t RecordReader::get_i32() {
  int32_t value;
  // Values sit at any offset, so they are copied out rather than read through a cast pointer that
  // might be misaligned.
  std::memcpy(&value, take(sizeof value), sizeof value);
  return value;
}

int64_t RecordReader::get_i64() {
  int64_t value;
  std::memcpy(&value, take(sizeof value), sizeof value);
  return value;
}

double RecordReader::get_f64() {
  double value;
  std::memcpy(&value, take(sizeof value), sizeof value);
  return value;
}

size_t RecordReader::get_count() {
  const int32_t count = get_i32();
  if (count < 0) {
    throw RecordFormatError("negative count in bridge message: " + std::to_string(count));
  }
  return static_cast<size_t>(count);
}

std::string RecordReader::get_text() {
  const size_t count = get_count();
  // take checks the count against the bytes left before the string is allocated, so an oversized
  // count costs no memory.
  const auto* bytes = reinterpret_cast<const char*>(take(count));
  std::string text(bytes, count);
  if (!is_valid_utf8(text)) throw RecordFormatError("invalid UTF-8 in bridge text");
  return text;
}

std::vector<uint8_t> RecordReader::get_bytes() {
  const size_t count = get_count();
  const uint8_t* bytes = take(count);
  return std::vector<uint8_t>(bytes, bytes + count);
}

void invalid_variant(const char* name, int32_t index) {
  throw RecordFormatError(std::string("Invalid variant for ") + name + ": " + std::to_string(index));
}

}  // namespace tovrin::bridge
