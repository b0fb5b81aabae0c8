// Small scan summaries the summary's tests build: photos of given sizes, groups of them with
// their keepers, and the lists of screenshots, low-quality and other photos.
#pragma once

#include <initializer_list>
#include <string>

#include "bridge/records.h"
#include "utils/app_locale.h"

namespace tovrin::testing {

inline bridge::PhotoDto photoOf(int64_t id, int64_t bytes, bool keeper = false) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = "/photos/p" + std::to_string(id) + ".jpg";
  photo.fileSize = bytes;
  photo.isKeeper = keeper;
  return photo;
}

// A group whose first member is its keeper; `bytes` per member in order.
inline bridge::GroupDto groupOf(int64_t id, const std::string& kind, std::initializer_list<int64_t> bytes,
                                bool burst = false) {
  bridge::GroupDto group;
  group.id = id;
  group.kind = kind;
  group.isBurst = burst;
  int64_t member = id * 100;
  for (const int64_t size : bytes) group.photos.push_back(photoOf(member++, size, group.photos.empty()));
  return group;
}

inline std::vector<bridge::PhotoDto> photosOf(int64_t firstId, std::initializer_list<int64_t> bytes) {
  std::vector<bridge::PhotoDto> photos;
  for (const int64_t size : bytes) photos.push_back(photoOf(firstId++, size));
  return photos;
}

// Exact 100+40+40 (savings 80), similar 200+50 (50), burst 300+60+30 (90), screenshots 25,
// low quality 15, other 500: scanned 1,360 bytes.
inline bridge::ScanSummaryDto mixedSummary() {
  bridge::ScanSummaryDto summary;
  summary.groups = {groupOf(1, "exact_duplicate", {100, 40, 40}), groupOf(2, "similar", {200, 50}),
                    groupOf(3, "similar", {300, 60, 30}, true)};
  summary.screenshots = photosOf(900, {25});
  summary.unusable = photosOf(910, {15});
  summary.ungrouped = photosOf(920, {500});
  summary.totalPhotos = 11;
  summary.elapsedSeconds = 2.0;
  return summary;
}

// English texts while it lives, whatever the machine's languages.
class EnglishTexts {
 public:
  EnglishTexts() { app::appLocale().setValue(l10n::parseLocale("en")); }
  ~EnglishTexts() { app::appLocale().setValue(std::nullopt); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;
};

}  // namespace tovrin::testing
