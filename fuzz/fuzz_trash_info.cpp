// Feeds arbitrary paths to the writer of .trashinfo files, whose text file managers and
// other programs parse: whatever bytes a photo's path holds, the text must be the three
// lines of the format, its path must hold only the bytes kept as they are and "%XX"
// escapes, and decoding those must give the path back.
//
// Input: eight bytes of the deletion time (brought into the years 1970 to 9999), then the path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/trash_info_file.h"

namespace {

// The last second of 9999 in UTC, less two days, so the year has four digits in any time zone.
constexpr std::time_t kLatest = 253402300799 - 2 * 86400;

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;  // the writer uses upper-case digits only
}

// The bytes `encoded` stands for; nullopt when it holds a byte that should have been
// escaped, or an escape that is not "%" and two upper-case hex digits.
std::optional<std::string> percentDecoded(std::string_view encoded) {
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c != '%') {
      if (tovrin::system_trash::percent_encode_path(std::string_view(&c, 1)).size() != 1) return std::nullopt;
      decoded.push_back(c);
      continue;
    }
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = hexValue(encoded[i + 1]);
    const int low = hexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

// True when `date` has the form YYYY-MM-DDThh:mm:ss.
bool isDeletionDate(std::string_view date) {
  static constexpr std::string_view kForm = "0000-00-00T00:00:00";
  if (date.size() != kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = date[i] >= '0' && date[i] <= '9';
    if (kForm[i] == '0' ? !digit : date[i] != kForm[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(int64_t)) return 0;
  int64_t seconds = 0;
  std::memcpy(&seconds, data, sizeof seconds);
  const std::time_t deletedAt = static_cast<std::time_t>(static_cast<uint64_t>(seconds) % (kLatest + 1));
  const std::string_view path(reinterpret_cast<const char*>(data) + sizeof seconds, size - sizeof seconds);

  const std::string text = tovrin::system_trash::trash_info_text(path, deletedAt);
  static constexpr std::string_view kHead = "[Trash Info]\nPath=";
  static constexpr std::string_view kDateKey = "\nDeletionDate=";
  if (!text.starts_with(kHead) || !text.ends_with('\n')) __builtin_trap();
  const size_t dateKey = text.find(kDateKey, kHead.size());
  if (dateKey == std::string::npos) __builtin_trap();
  const std::string_view written = std::string_view(text).substr(kHead.size(), dateKey - kHead.size());
  const std::string_view date =
      std::string_view(text).substr(dateKey + kDateKey.size(), text.size() - 1 - dateKey - kDateKey.size());
  if (percentDecoded(written) != path) __builtin_trap();
  if (!isDeletionDate(date)) __builtin_trap();
  return 0;
}
