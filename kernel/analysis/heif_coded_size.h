// The largest picture that decoding a HEIF file allocates. A file declares its
// image size ("ispe"), but the HEVC decoder allocates what the stream's
// sequence parameter sets code, an AV1 decoder what its sequence headers
// allow, and a grid or overlay is assembled on a canvas of the size its own
// data give; a hostile file may make any of them far larger than the declared
// size. This reads them without decoding.
#pragma once

#include <optional>
#include <string>

#include "analysis/byte_source.h"
#include "analysis/hevc_sps.h"
#include "core/result.h"

namespace tovrin::heif {

// The largest picture (by pixel count) among every sequence parameter set of
// the file, those of each "hvcC" decoder configuration and those carried in
// the coded data of each "hvc1" item (where a decoder meets them too), the
// largest frame of every AV1 sequence header ("av1C", "av01" items), and the
// output canvas of every "grid" and "iovl" item. Nothing when the file has
// none it can read (then a decoder has no picture size either). Fails when the items' data, walked unit by unit, add
// up to more than the file (items sharing data, which would make the walk and
// the decoding repeat without bound). Reads the "meta" box and the units'
// headers only. Not thread-safe for one `file`; any number of files at once.
Result<std::optional<PictureSize>, std::string> largest_decoded_picture(const exif::ByteSource& file);

}  // namespace tovrin::heif
