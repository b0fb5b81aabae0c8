/*
 * Turns the counts and file lists of an export into a notice and a flag that stops the scan;
 * readReport has to run before requireScopeFiles, which keeps a notice already set.
 */
#include "screens/scan_screen/export_reports.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

void ExportReports::readReport(const AppLocalizations& texts, qint64 attempted, qint64 failed) {
  // Zero has to be tested first, since 0 failed of 0 attempted would also pass the next test and
  // give the wrong notice.
  if (attempted == 0) {
    readNotice = catalogueText(texts.scanScreenNoPhotosMatchedFormats());
    nothingReadable = true;
  } else if (failed >= attempted) {
    readNotice = catalogueText(texts.scanScreenCouldNotReadAnyPhotos(attempted));
    nothingReadable = true;
  } else if (failed >= 1) {
    readNotice = catalogueText(texts.scanScreenSomePhotosCouldNotBeRead(failed, attempted));
  }
}

void ExportReports::requireScopeFiles(const AppLocalizations& texts) {
  if (nothingReadable || !scopePaths || !scopePaths->isEmpty()) return;
  nothingReadable = true;
  if (!readNotice) readNotice = catalogueText(texts.scanDatesNothingInRange());
}

}  // namespace tovrin::app
