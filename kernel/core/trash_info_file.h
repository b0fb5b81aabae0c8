// The text of a freedesktop.org .trashinfo file.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tovrin::system_trash {

// "[Trash Info]\nPath=<path>\nDeletionDate=<YYYY-MM-DDThh:mm:ss>\n" with the
// path's bytes percent-encoded as in URIs ("/" kept) and the date in local time.
std::string trash_info_text(std::string_view original_path, std::time_t deleted_at);

// `bytes` with every byte other than ASCII letters, digits, "-", ".", "_",
// "~" and "/" written as "%XX".
std::string percent_encode_path(std::string_view bytes);

}  // namespace tovrin::system_trash
