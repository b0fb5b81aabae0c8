/*
 * Turns scan data into the flat fields of the diagnostics lines, and builds adjusted copies of a
 * summary and of the settings. The functions share no state and leave their inputs unchanged, so
 * the caller does the logging, showing and saving.
 */
#include "screens/scan_screen/scan_run_records.h"

#include "services/settings/settings_enumerations.h"
#include "utils/mebibytes.h"

namespace tovrin::app {

// Takes the number of roots rather than the list, so no folder path reaches this line of the log.
LogFields scanStartFields(qsizetype roots, const AppSettings& settings) {
  return {
      {QStringLiteral("roots"), static_cast<qint64>(roots)},
      {QStringLiteral("includeSubfolders"), settings.includeSubfolders},
      {QStringLiteral("compareAcrossFolders"), settings.compareAcrossFolders},
      {QStringLiteral("blurSensitivity"), settings.blurSensitivity},
      {QStringLiteral("duplicateSensitivity"), settings.duplicateSensitivity},
      {QStringLiteral("rawJpgPreference"), enumerationName(settings.rawJpgPreference)},
  };
}

LogFields scanCompleteFields(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                             const std::optional<ResidentMemory>& memory) {
  const qint64 elapsedMs = elapsed.count();
  // Takes a pointer to member so that one null check serves both readings; without a memory
  // reading the field is present with a null value.
  const auto megabytes = [&](qint64 ResidentMemory::*bytes) {
    return memory ? QVariant(bytesToMb((*memory).*bytes)) : QVariant();
  };
  // The guard keeps a zero elapsed time out of the division. 500 photos in 2000 ms give 500 * 1000
  // / 2000, written as "250.0".
  const QVariant photosPerSecond =
      elapsedMs < 1 ? QVariant()
                    : QVariant(QString::number(static_cast<double>(summary.totalPhotos) * 1000.0 / elapsedMs, 'f', 1));
  const auto length = [](const auto& list) { return static_cast<qint64>(list.size()); };
  return {
      {QStringLiteral("elapsedMs"), elapsedMs},
      {QStringLiteral("peakRssMb"), megabytes(&ResidentMemory::peakBytes)},
      {QStringLiteral("rssMb"), megabytes(&ResidentMemory::currentBytes)},
      {QStringLiteral("photosPerSecond"), photosPerSecond},
      {QStringLiteral("totalPhotos"), static_cast<qint64>(summary.totalPhotos)},
      {QStringLiteral("groups"), length(summary.groups)},
      {QStringLiteral("screenshots"), length(summary.screenshots)},
      {QStringLiteral("unusable"), length(summary.unusable)},
      {QStringLiteral("ungrouped"), length(summary.ungrouped)},
      {QStringLiteral("decodeErrors"), static_cast<qint64>(summary.decodeErrors)},
      {QStringLiteral("heicCodecMissing"), static_cast<qint64>(summary.heicCodecMissing)},
      {QStringLiteral("rawSkipped"), static_cast<qint64>(summary.rawSkipped)},
      {QStringLiteral("previouslyKeptExcluded"), static_cast<qint64>(summary.previouslyKeptExcluded)},
      {QStringLiteral("dehydratedSkipped"), static_cast<qint64>(summary.dehydratedSkipped)},
      {QStringLiteral("dehydratedSkippedBytes"), static_cast<qint64>(summary.dehydratedSkippedBytes)},
  };
}

LogFields cacheEvictFields(const EvictionResult& evicted) {
  return {{QStringLiteral("filesBefore"), evicted.filesBefore},
          {QStringLiteral("bytesBefore"), evicted.bytesBefore},
          {QStringLiteral("filesEvicted"), evicted.filesEvicted},
          {QStringLiteral("bytesEvicted"), evicted.bytesEvicted}};
}

bridge::ScanSummaryDto withCloudSkips(const bridge::ScanSummaryDto& summary, bool librarySource, qint64 skipped,
                                      qint64 skippedBytes) {
  // The export's counts replace the library's own and are not added to them: with 3 skipped in
  // `summary` and 12 passed in, the result says 12. A count of zero or less keeps the 3.
  if (!librarySource || skipped <= 0) return summary;
  bridge::ScanSummaryDto merged = summary;
  merged.dehydratedSkipped = skipped;
  merged.dehydratedSkippedBytes = skippedBytes;
  return merged;
}

AppSettings withFolderScanRecorded(const AppSettings& stored, const QStringList& roots) {
  AppSettings settings = stored;
  // Each root goes to the front in turn, so scanning A then B over a recent list of C gives B, A,
  // C. The last scan roots are replaced as a whole and keep the order A, B.
  for (const QString& root : roots) settings = settings.withRecentLibrary(root);
  settings.lastScanRoots = roots;
  return settings;
}

}  // namespace tovrin::app
