/*
 * Turns the summary of a finished scan into usage statistics in two stages. The counter, the found
 * values and the durations are recorded synchronously while the caller's summary is still at hand;
 * the environment record follows in a coroutine that first waits for the device profile. That
 * coroutine gets copies of the tally and the totals, so it does not need the summary. Two
 * function-local statics hold the launch time and whether a first scan was recorded, and the
 * launch must be marked before the first scan ends for the launch-to-scan duration to be recorded.
 */
#include "services/usage/usage_scan_record.h"

#include <QFileInfo>
#include <array>
#include <optional>
#include <utility>

#include "services/diagnostics/system_profile.h"
#include "services/usage/usage.h"

namespace tovrin::app {

namespace {

using usage::FileKind;

// Keys are lower case and without the dot, because the lookup lower-cases the suffix before
// comparing. Several extensions may share a kind: "heif" counts as heic, and "nef" and "cr2" both
// count as raw.
constexpr std::array<std::pair<const char*, FileKind>, 21> kExtensions{{
    {"heic", FileKind::heic}, {"heif", FileKind::heic}, {"jpg", FileKind::jpeg},  {"jpeg", FileKind::jpeg},
    {"png", FileKind::png},   {"nef", FileKind::raw},   {"cr2", FileKind::raw},   {"arw", FileKind::raw},
    {"dng", FileKind::raw},   {"rw2", FileKind::raw},   {"orf", FileKind::raw},   {"pef", FileKind::raw},
    {"raf", FileKind::raw},   {"cr3", FileKind::raw},   {"mov", FileKind::video}, {"mp4", FileKind::video},
    {"m4v", FileKind::video}, {"avi", FileKind::video}, {"mkv", FileKind::video}, {"3gp", FileKind::video},
    {"", FileKind::other},
}};

constexpr int64_t kBytesPerMebibyte = 1'048'576;

std::optional<QDateTime>& launchedAt() {
  static std::optional<QDateTime> launch;
  return launch;
}

bool& firstScanRecorded() {
  static bool recorded = false;
  return recorded;
}

// Adds one entry per photo and list, so a photo present in two lists is tallied twice.
void tallyAll(usage::FormatTally& tally, const std::vector<bridge::PhotoDto>& photos) {
  for (const auto& photo : photos) tally.add(usageFileKind(QString::fromStdString(photo.path)));
}

int64_t sizeOfAll(const std::vector<bridge::PhotoDto>& photos) {
  int64_t bytes = 0;
  for (const auto& photo : photos) bytes += photo.fileSize;
  return bytes;
}

void recordValues(const UsageScanValues& values, int64_t totalPhotos, std::chrono::milliseconds elapsed) {
  using usage::Usage;
  using usage::UsageBucket;
  Usage::count(usage::UsageCounter::scanCompleted);
  Usage::range(UsageBucket::libraryPhotos, totalPhotos);
  Usage::duration(UsageBucket::scanDuration, elapsed);
  Usage::range(UsageBucket::foundExact, values.foundExact);
  Usage::range(UsageBucket::foundSimilar, values.foundSimilar);
  Usage::range(UsageBucket::foundBursts, values.foundBursts);
  Usage::range(UsageBucket::foundScreenshots, values.foundScreenshots);
  Usage::range(UsageBucket::foundQuality, values.foundQuality);
  Usage::range(UsageBucket::foundOther, values.foundOther);
  Usage::range(UsageBucket::reclaimableSize, values.reclaimableBytes);
}

}  // namespace

FileKind usageFileKind(const QString& path) {
  // The suffix is what follows the last dot, so "trip.edited.JPG" gives "jpg". Only the path's
  // text is used; the file need not exist.
  const std::string extension = QFileInfo(path).suffix().toLower().toStdString();
  for (const auto& [known, kind] : kExtensions) {
    if (extension == known) return kind;
  }
  return FileKind::other;
}

UsageScanValues usageScanValues(const bridge::ScanSummaryDto& summary, bool splitBursts) {
  UsageScanValues values;
  for (const auto& group : summary.groups) {
    const auto members = static_cast<int64_t>(group.photos.size());
    // A group of any other kind adds to neither count, yet its photos still enter the reclaimable
    // bytes and the tally below.
    if (group.kind == "exact_duplicate") {
      values.foundExact += members;
    } else if (group.kind == "similar") {
      (splitBursts && group.isBurst ? values.foundBursts : values.foundSimilar) += members;
    }
    for (const auto& photo : group.photos) {
      // In a group of three 5 MB photos with one keeper, 10 MB become reclaimable; without a
      // keeper, all 15 MB do.
      if (!photo.isKeeper) values.reclaimableBytes += photo.fileSize;
    }
    tallyAll(values.tally, group.photos);
  }
  values.foundScreenshots = static_cast<int64_t>(summary.screenshots.size());
  values.foundQuality = static_cast<int64_t>(summary.unusable.size());
  values.foundOther = static_cast<int64_t>(summary.ungrouped.size());
  // Ungrouped photos are counted and tallied but add nothing here, since nothing suggests removing
  // them.
  values.reclaimableBytes += sizeOfAll(summary.screenshots) + sizeOfAll(summary.unusable);
  for (const auto* list : {&summary.screenshots, &summary.unusable, &summary.ungrouped}) tallyAll(values.tally, *list);
  return values;
}

void markUsageLaunch(QDateTime at) {
  if (!launchedAt()) launchedAt() = std::move(at);
}

namespace {

// The part of a completed scan's record that waits for the device profile.
QCoro::Task<> recordScanEnvironment(usage::FormatTally tally, int64_t totalPhotos, std::chrono::milliseconds elapsed) {
  try {
    QCoro::Task<ProfileFields> profiling = SystemProfile::instance().device();
    const ProfileFields device = co_await profiling;
    // Stays 0 when the profile has no such entry or its value does not parse as a number; the
    // record is sent all the same.
    int64_t totalRamMb = 0;
    for (const auto& [name, value] : device) {
      if (name == QLatin1String("totalRamMb")) totalRamMb = value.toLongLong();
    }
    usage::Usage::scanCompleted(
        {usage::UsageDeviceClass::desktop, totalRamMb * kBytesPerMebibyte, totalPhotos, elapsed.count(), tally});
  } catch (const std::exception&) {
    // Statistics never fail the scan screen.
  }
}

QCoro::Task<> nothingToRecord() { co_return; }

}  // namespace

// A plain function returning a task, not a coroutine: its body runs to the end before the caller
// gets the task, which is why the summary may be taken by reference. Turning it into a coroutine
// that reads the summary after a suspension would break that.
QCoro::Task<> recordScanCompleted(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                                  bool splitBursts) {
  try {
    const UsageScanValues values = usageScanValues(summary, splitBursts);
    recordValues(values, summary.totalPhotos, elapsed);
    // Without a marked launch the flag stays false, so a later scan can still supply the duration.
    if (!firstScanRecorded() && launchedAt()) {
      firstScanRecorded() = true;
      const auto sinceLaunch = std::chrono::milliseconds(launchedAt()->msecsTo(QDateTime::currentDateTimeUtc()));
      // Subtracting the scan's own length gives the time until the scan began: finished 40 s after
      // launch and 15 s long, it records 25 s.
      usage::Usage::duration(usage::UsageBucket::launchToFirstScan, sinceLaunch - elapsed);
    }
    return recordScanEnvironment(values.tally, summary.totalPhotos, elapsed);
  } catch (const std::exception&) {
    return nothingToRecord();
  }
}

}  // namespace tovrin::app
