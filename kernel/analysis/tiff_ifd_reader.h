// Our bounded TIFF/IFD reader: reads the primary image's directories (IFD0,
// the Exif directory and the GPS directory it points to) of a TIFF structure.
// It follows only those two pointers, reads at most the first 1,024 entries of
// each directory, keeps at most a fixed budget of value bytes and never reads
// outside the given range, so any input is safe and cheap.
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/byte_source.h"
#include "analysis/exif_fields.h"

namespace tovrin::exif {

// True when the four bytes at `p` are a TIFF header ("II" 2A 00 or "MM" 00 2A).
bool is_tiff_header(const uint8_t* p);

// The fields of the TIFF structure that starts at `start` in `source` and
// spans `length` bytes (offsets inside it are relative to `start`). Absent
// when there is no TIFF header there or IFD0 lies outside the range. A broken
// entry or sub-directory is skipped; the rest is still read. Thread-safe as far
// as `source` is.
std::optional<ExifFields> read_tiff_fields(const ByteSource& source, uint64_t start, uint64_t length);

}  // namespace tovrin::exif
