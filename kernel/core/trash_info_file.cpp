/*
 * Composes the text of a .trashinfo file, passing the photo's path through the percent encoder so
 * that a line break in a file name becomes "%0A" and cannot start a new line of the file.
 */
#include "core/trash_info_file.h"

namespace tovrin::system_trash {

namespace {

bool kept_as_is(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string percent_encode_path(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    // Plain char may be signed, and a negative value would index outside kHex. Byte 0xC3 gives 12
    // and 3, written "%C3".
    const auto c = static_cast<unsigned char>(byte);
    if (kept_as_is(c)) {
      out.push_back(byte);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string trash_info_text(std::string_view original_path, std::time_t deleted_at) {
  struct tm local {};
  ::localtime_r(&deleted_at, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + percent_encode_path(original_path) + "\nDeletionDate=" + date + "\n";
}

}  // namespace tovrin::system_trash
