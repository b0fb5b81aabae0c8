// The trash's own log, "trash.log" beside the trash folder in the library's
// data folder: one line per event a person may need to know about later (a
// manifest that could not be read and what was rebuilt from it, a deletion the
// trash refused). The library has no other log that outlives the process.
// Thread-safe: each line is written with one append.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovrin::trash {

// The log file of the trash folder `trash_dir`.
std::filesystem::path log_file_for(const std::filesystem::path& trash_dir);

// Appends "<UTC time> <event>" as one line to the log of `trash_dir`, and the
// event to stderr. A log larger than 1 MiB is first kept as "trash.log.1"
// (replacing the one before). Failures are ignored: logging never stops the
// trash.
void log_event(const std::filesystem::path& trash_dir, std::string_view event);

}  // namespace tovrin::trash
