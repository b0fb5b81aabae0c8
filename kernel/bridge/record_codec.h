// RecordCodec: the byte encoding of everything that crosses the call bridge.
// Little-endian numbers, no alignment or padding; text and bytes carry a
// 32-bit count; a list is a 32-bit count and its items; an optional value a
// presence byte and the value; an enumeration its 32-bit index; a variant
// record a 32-bit tag and the chosen record; a record its fields in wire
// order (record_fields.h).
//
// Both sides of the bridge build on this codec: it knows nothing of either.
// Bytes that do not decode (too few bytes, a negative count, invalid UTF-8,
// an index out of range) and values too long for the wire throw
// RecordFormatError; the library turns it into a failure reply or ends the
// process, the user interface into the error of the call that received it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/owned_bytes.h"
#include "bridge/record_fields.h"

namespace tovrin::bridge {

// A message that does not follow the wire format, or a value it cannot carry.
class RecordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` as it goes on the wire: itself when it is well-formed UTF-8, else
// its repair (U+FFFD for every ill-formed sequence), kept in `repaired`.
std::string_view wire_text(std::string_view text, std::string& repaired);

// Appends wire values to a growing malloc'd buffer. Not thread-safe.
class RecordWriter {
 public:
  RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  ~RecordWriter();

  void put_u8(uint8_t value);
  void put_bool(bool value);
  void put_i32(int32_t value);
  void put_i64(int64_t value);
  void put_f64(double value);
  // Ill-formed UTF-8 is replaced by U+FFFD, so the receiver never sees invalid text.
  void put_text(std::string_view text);
  void put_bytes(std::span<const uint8_t> bytes);
  // A 32-bit count; a count beyond the 32-bit range throws RecordFormatError.
  void put_count(size_t count);

  size_t size() const { return size_; }
  // Hands the written bytes over and leaves the writer empty; more than
  // 2^31 - 1 bytes throw RecordFormatError.
  OwnedBytes take();

 private:
  void append(const void* bytes, size_t count);

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads wire values from a bounded buffer it does not own; every read first
// checks that enough bytes remain and throws RecordFormatError when not.
// Not thread-safe.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit RecordReader(std::span<const uint8_t> bytes) : RecordReader(bytes.data(), bytes.size()) {}

  uint8_t get_u8();
  bool get_bool();  // any byte other than 0 is true
  int32_t get_i32();
  int64_t get_i64();
  double get_f64();
  std::string get_text();  // refuses ill-formed UTF-8
  std::vector<uint8_t> get_bytes();
  size_t get_count();  // refuses a negative count

  size_t position() const { return position_; }
  size_t remaining() const { return size_ - position_; }

 private:
  const uint8_t* take(size_t count);

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Throws RecordFormatError "Invalid variant for <name>: <index>".
[[noreturn]] void invalid_variant(const char* name, int32_t index);

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVariant : std::false_type {};
template <typename... T>
struct IsVariant<std::variant<T...>> : std::true_type {};

// Encoder and decoder of every wire type: bool, int32_t, int64_t, double,
// std::string (text), std::vector<uint8_t> (bytes), enumerations, lists,
// optionals, variant records and the records of records.h.
//
// encode() writes to a RecordWriter or to any writer with the same put_*
// members (put_u8, put_bool, put_i32, put_i64, put_f64, put_text, put_bytes,
// put_count), such as a buffer that lives in the other side's memory.
struct RecordCodec {
  template <typename Writer, typename T>
  static void encode(Writer& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out.put_bool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      out.put_i32(value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      out.put_i64(value);
    } else if constexpr (std::is_same_v<T, double>) {
      out.put_f64(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      out.put_text(value);
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      out.put_bytes(value);
    } else if constexpr (std::is_enum_v<T>) {
      out.put_i32(static_cast<int32_t>(value));
    } else if constexpr (IsVector<T>::value) {
      out.put_count(value.size());
      for (const auto& item : value) encode(out, item);
    } else if constexpr (IsOptional<T>::value) {
      out.put_bool(value.has_value());
      if (value) encode(out, *value);
    } else if constexpr (IsVariant<T>::value) {
      out.put_i32(static_cast<int32_t>(value.index()));
      std::visit([&out](const auto& chosen) { encode(out, chosen); }, value);
    } else {
      static_assert(WireRecord<T>, "not a wire type");
      std::apply([&](auto... member) { (encode(out, value.*member), ...); }, wire_fields<T>);
    }
  }

  template <typename T>
  static T decode(RecordReader& in) {
    if constexpr (std::is_same_v<T, bool>) {
      return in.get_bool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return in.get_i32();
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return in.get_i64();
    } else if constexpr (std::is_same_v<T, double>) {
      return in.get_f64();
    } else if constexpr (std::is_same_v<T, std::string>) {
      return in.get_text();
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      return in.get_bytes();
    } else if constexpr (std::is_enum_v<T>) {
      const int32_t index = in.get_i32();
      if (index < 0 || index >= WireChoice<T>::count) invalid_variant(WireChoice<T>::name, index);
      return static_cast<T>(index);
    } else if constexpr (IsVector<T>::value) {
      const size_t count = in.get_count();
      T list;
      // Every item takes at least one byte, so a count beyond the bytes left is
      // refused by the first read past the end; never reserve more than that.
      list.reserve(std::min(count, in.remaining()));
      for (size_t i = 0; i < count; ++i) list.push_back(decode<typename T::value_type>(in));
      return list;
    } else if constexpr (IsOptional<T>::value) {
      if (!in.get_bool()) return std::nullopt;
      return decode<typename T::value_type>(in);
    } else if constexpr (IsVariant<T>::value) {
      return decode_variant<T>(in, std::make_index_sequence<std::variant_size_v<T>>{});
    } else {
      static_assert(WireRecord<T>, "not a wire type");
      T record{};
      // A fold over the comma operator runs left to right: fields are read in wire order.
      std::apply(
          [&](auto... member) { ((record.*member = decode<std::remove_cvref_t<decltype(record.*member)>>(in)), ...); },
          wire_fields<T>);
      return record;
    }
  }

 private:
  template <typename V, size_t... I>
  static V decode_variant(RecordReader& in, std::index_sequence<I...>) {
    const int32_t tag = in.get_i32();
    std::optional<V> chosen;
    ((tag == static_cast<int32_t>(I)
          ? (chosen.emplace(std::in_place_index<I>, decode<std::variant_alternative_t<I, V>>(in)), 0)
          : 0),
     ...);
    if (!chosen) invalid_variant(WireChoice<V>::name, tag);
    return std::move(*chosen);
  }
};

// Encodes one value into a new buffer.
template <typename T>
OwnedBytes encode_to_bytes(const T& value) {
  RecordWriter out;
  RecordCodec::encode(out, value);
  return out.take();
}

}  // namespace tovrin::bridge
