// Reading a photo's extension, which chooses its decoding road.
#include <array>
#include <string_view>

#include "analysis/decode.h"
#include "core/path_parts.h"
#include "core/text_case.h"
#include "core/utf8.h"

namespace tovrin::decode {
namespace {

// Entries must be lower case and without the dot, since they are compared exactly with the folded
// extension.
constexpr std::array<std::string_view, 9> kRawExtensions = {"nef", "cr2", "arw", "dng", "rw2",
                                                            "orf", "pef", "raf", "cr3"};

}  // namespace

std::optional<std::string> lower_extension(const std::filesystem::path& path) {
  const auto name = file_name_of(path);
  if (!name) return std::nullopt;
  const size_t dot = name->rfind('.');
  // A name whose only dot leads it (".heic") has no extension.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  // The last dot decides: "a.b.NEF" gives "NEF", folded below to "nef". A name ending in its dot,
  // such as "photo.", gives an empty extension that is present, not absent.
  std::string extension = name->substr(dot + 1);
  if (!is_valid_utf8(extension)) return std::nullopt;
  return ascii_lower(std::move(extension));
}

bool is_heic_extension(const std::filesystem::path& path) {
  const auto extension = lower_extension(path);
  // An absent optional compares unequal to both texts, so a name without an extension gives false
  // with no separate check.
  return extension == "heic" || extension == "heif";
}

bool is_raw_extension(const std::filesystem::path& path) {
  const auto extension = lower_extension(path);
  if (!extension) return false;
  for (std::string_view raw : kRawExtensions) {
    if (*extension == raw) return true;
  }
  return false;
}

}  // namespace tovrin::decode
