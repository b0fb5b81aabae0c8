// The large scan summaries the review's benchmarks share: `groups` groups of 2 or 3 photos (one
// in four exact, one in five of the similar ones a burst), then screenshots and ungrouped photos
// up to `photos`, each with a path, size, sharpness, capture time and thumbnail.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/records.h"

namespace tovrin::app {

inline bridge::PhotoDto benchPhoto(std::int64_t id, bool keeper) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = "/home/user/Pictures/2024/holiday/IMG_" + std::to_string(10'000 + id) + ".jpg";
  photo.fileSize = 3'000'000 + (id * 7919) % 1'000'000;
  photo.blurVariance = 40.0 + static_cast<double>(id % 200);
  photo.isKeeper = keeper;
  if (id % 13 != 0) photo.timestampUnix = 1'700'000'000 + (id * 104'729) % 10'000'000;
  photo.thumbnailPath = "/home/user/.local/share/tovrin/Tovrin/thumbnails/" + std::to_string(id) + ".jpg";
  return photo;
}

inline bridge::ScanSummaryDto largeSummary(int photos, int groups) {
  bridge::ScanSummaryDto summary;
  std::int64_t id = 1;
  for (int g = 0; g < groups; ++g) {
    bridge::GroupDto group;
    group.id = g + 1;
    group.kind = g % 4 == 0 ? "exact_duplicate" : "similar";
    group.isBurst = g % 4 != 0 && g % 5 == 0;
    group.similarity = g % 4 == 0 ? 1.0 : 0.80 + static_cast<double>(g % 19) / 100.0;
    const int size = 2 + g % 2;
    for (int m = 0; m < size; ++m) group.photos.push_back(benchPhoto(id++, m == 0));
    summary.groups.push_back(std::move(group));
  }
  while (id <= photos) {
    auto& list = id % 3 == 0 ? summary.screenshots : summary.ungrouped;
    list.push_back(benchPhoto(id++, false));
  }
  summary.totalPhotos = photos;
  return summary;
}

}  // namespace tovrin::app
