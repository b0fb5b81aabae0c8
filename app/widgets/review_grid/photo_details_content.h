// What the photo details sheet says about one photo, as rows of a label and a value: where it
// is (file name and path, or for a Photos-library photo its name in the library and
// "Photo library"), its format, size and capture time from the index, then the camera values
// read from the file. Pure; the texts come from the current catalogue (UI thread).
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/photos/original_file_name.h"
#include "services/photos/photo_details.h"
#include "services/photos/photo_origin.h"

namespace tovrin::app {

struct DetailRow {
  QString label;
  QString value;

  bool operator==(const DetailRow&) const = default;
};

// The location rows, format, size and capture time. `name` is none while it is resolved.
std::vector<DetailRow> photoSummaryRows(const bridge::PhotoDto& photo, PhotoOrigin origin,
                                        const std::optional<OriginalFileName>& name);

// The EXIF rows, each only when its values are present; empty when none is.
std::vector<DetailRow> photoExifRows(const PhotoDetails& details);

// "2024-03-07 09:05": the instant in the local time zone; `fallback` without one.
QString formatDetailsTimestamp(std::optional<std::int64_t> unixSeconds, const QString& fallback);

}  // namespace tovrin::app
