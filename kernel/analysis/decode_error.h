// DecodeError: why a photo could not be decoded. A value, never an exception:
// a file that cannot be analysed is an outcome of the scan, not a failed scan.
#pragma once

#include <string>

namespace tovrin {

struct DecodeError {
  enum class Kind { HeicCodecMissing, Other };

  Kind kind = Kind::Other;
  std::string message;  // Other only: the decoder's text (UTF-8).

  static DecodeError heic_codec_missing() { return {Kind::HeicCodecMissing, {}}; }
  static DecodeError other(std::string message) { return {Kind::Other, std::move(message)}; }

  // "HEIC/HEIF codec not installed on this machine", or the message as it stands.
  std::string display() const {
    return kind == Kind::HeicCodecMissing ? "HEIC/HEIF codec not installed on this machine" : message;
  }
  bool operator==(const DecodeError&) const = default;
};

}  // namespace tovrin
