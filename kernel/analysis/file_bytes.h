// Reading a whole file into memory, with a size cap so that an outside file
// cannot make us allocate without bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/unique_fd.h"

namespace tovrin::file_bytes {

// A file opened for reading, with its size when it was opened.
struct OpenedFile {
  UniqueFd fd;
  uint64_t size = 0;
};

// Opens `path` for reading without waiting (a FIFO is not waited on) and
// checks that it is a regular file. Fails with the system's error text ("...
// (os error N)"), or with "not a regular file" for devices, FIFOs and the
// like. Thread-safe; the caller owns the descriptor.
Result<OpenedFile, std::string> open_regular(const std::filesystem::path& path);

// The file's whole content. Fails with the system's error text ("... (os
// error N)") when the file cannot be opened or read, with "not a regular
// file" for devices, FIFOs and the like, and with a message naming the cap
// when the file holds more than `max_bytes`. Thread-safe;
// opens and closes its own file.
Result<std::vector<uint8_t>, std::string> read_whole(const std::filesystem::path& path, uint64_t max_bytes);

}  // namespace tovrin::file_bytes
