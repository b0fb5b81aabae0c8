/*
 * Turns a phase name and its counts into a header, a status line and a bar value, by comparing the
 * phase with fixed strings and picking a catalogue text. Nothing is kept between calls, so the
 * result depends on the arguments alone. A phase that matches none of the strings still gets a
 * text, the last one in the status chain.
 */
#include "screens/scan_screen/scan_progress.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

bool isPreparing(const QString& phase) { return phase == QLatin1String("preparing"); }
bool isAnalyzing(const QString& phase) { return phase == QLatin1String("analyzing"); }

}  // namespace

bool ScanProgress::showsBar() const { return (isAnalyzing(phase) || isPreparing(phase)) && total >= 1; }

double ScanProgress::fraction() const {
  // Converting before the division keeps the fraction: 3 of 4 gives 0.75, where integers would
  // give 0. The result is not clamped, so `at` above `total` gives more than 1.
  return total >= 1 ? static_cast<double>(at) / static_cast<double>(total) : 0.0;
}

QString scanningHeader(const AppLocalizations& texts, const ScanSubject& subject, const ScanProgress& progress) {
  if (subject.source == ScanSource::applePhotos) {
    const std::string_view noun =
        subject.preparingFolder ? texts.scanScreenYourFolder() : texts.scanScreenYourPhotoLibrary();
    // Every phase but preparing gets the analyzing header here, grouping included.
    return catalogueText(isPreparing(progress.phase) ? texts.scanScreenPreparingHeader(noun)
                                                     : texts.scanScreenAnalyzingHeader(noun));
  }
  // front() needs this check; an empty list takes the plural text with 0.
  if (subject.roots.size() == 1)
    return catalogueText(texts.scanScreenAnalyzingInFolder(subject.roots.front().toStdString()));
  return catalogueText(texts.scanScreenAnalyzingInFolders(subject.roots.size()));
}

QString scanStatusText(const AppLocalizations& texts, const ScanProgress& progress, bool preparingFolder) {
  const QString& phase = progress.phase;
  const bool counted = progress.total >= 1;
  if (isPreparing(phase)) {
    if (counted) return catalogueText(texts.scanScreenPreparingProgress(progress.at, progress.total));
    return catalogueText(texts.scanScreenPreparingSource(preparingFolder ? texts.scanScreenSourceFolder()
                                                                         : texts.scanScreenSourcePhotoLibrary()));
  }
  if (isAnalyzing(phase)) {
    return counted ? catalogueText(texts.scanScreenAnalyzingProgress(progress.at, progress.total))
                   : catalogueText(texts.scanScreenAnalyzingPhotos());
  }
  if (phase == QLatin1String("scanning")) return catalogueText(texts.scanScreenScanningFolders());
  if (phase == QLatin1String("grouping")) return catalogueText(texts.scanScreenGrouping());
  return catalogueText(texts.scanScreenWorking());
}

}  // namespace tovrin::app
