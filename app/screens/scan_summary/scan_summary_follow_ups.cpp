// The summary's follow-ups that scan again: with previously kept photos, and with the
// online-only files downloaded. A folder scan's summary runs the new scan in place under the
// progress dialog; the other sources hand the follow-up to the home screen.
#include <QScopeGuard>

#include "screens/scan_screen/scan_progress_dialog.h"
#include "screens/scan_summary/cloud_download_confirmation.h"
#include "screens/scan_summary/scan_summary_screen.h"
#include "screens/scan_summary_follow_up.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

std::vector<bridge::ScanRootDto> scanRoots(const ScanSummaryRequest& request) {
  std::vector<bridge::ScanRootDto> roots;
  roots.reserve(static_cast<std::size_t>(request.roots.size()));
  for (const QString& path : request.roots) {
    roots.push_back({path.toStdString(), request.lowerPriorityRoots.contains(path)});
  }
  return roots;
}

// The stream's error as the user's text, logged as a failed rescan.
QString errorText(DiagnosticsService& diagnostics, std::exception_ptr error) {
  const QString where = QStringLiteral("scan_summary_cloud_download");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return diagnostics.friendlyError(where, caught);
  } catch (...) {
    return diagnostics.friendlyError(where, std::runtime_error("unknown error"));
  }
}

}  // namespace

QCoro::Task<> ScanSummaryScreen::showKeptPhotos() {
  const MountedGuard mounted(this);
  setFollowUpRunning(true);
  const auto done = qScopeGuard([this, mounted] {
    if (mounted) setFollowUpRunning(false);
  });
  // The choice is saved even if the screen goes meanwhile, while the services last.
  SettingsService& settings = services_.settings();
  const ServicesAlive alive(services_);
  auto loading = settings.load();
  AppSettings shown = co_await loading;
  if (!alive) co_return;
  shown.showPreviouslyKeptPhotos = true;
  auto saving = settings.save(shown);
  co_await saving;
  if (!mounted) co_return;
  takeSettings(shown);
  rebuild();
  if (request_.scanSource != ScanSource::folders) {
    answerEntry(this, ScanSummaryFollowUp::rescanIncludingKept);
    co_return;
  }
  const auto texts = currentLocalizations().catalogue();
  auto rescanning = rescanInPlace(shown.toScanOptions(), catalogueText(texts->scanSummaryScreenRescanCancelled()),
                                  catalogueText(texts->scanSummaryScreenRescanningWithKept()));
  co_await rescanning;
}

QCoro::Task<> ScanSummaryScreen::downloadAndIncludeCloudFiles() {
  const MountedGuard mounted(this);
  setFollowUpRunning(true);
  const auto done = qScopeGuard([this, mounted] {
    if (mounted) setFollowUpRunning(false);
  });
  const qint64 downloadBytes = request_.summary.dehydratedSkippedBytes;
  auto probing = services_.probes().smallestFreeDiskSpace(request_.roots);
  const std::optional<qint64> freeBytes = co_await probing;
  if (!mounted) co_return;
  auto asking = showDialog<bool>(this, new CloudDownloadConfirmation(downloadBytes, freeBytes),
                                 {.dismissible = true, .objectName = QStringLiteral("summary.downloadDialog")});
  const std::optional<bool> confirmed = co_await asking;
  if (!confirmed.value_or(false) || !mounted) co_return;
  if (request_.scanSource != ScanSource::folders) {
    answerEntry(this, ScanSummaryFollowUp::downloadCloudOriginals);
    co_return;
  }
  // The forced download holds for this scan only; the settings keep no trace of it.
  const bridge::ScanOptionsDto options = settings_.toScanOptions({.forceHydrateCloudFiles = true});
  const auto texts = currentLocalizations().catalogue();
  auto rescanning = rescanInPlace(options, catalogueText(texts->scanSummaryScreenDownloadCloudFilesCancelled()),
                                  catalogueText(texts->scanSummaryScreenDownloadingCloudFiles()));
  co_await rescanning;
}

QCoro::Task<> ScanSummaryScreen::rescanInPlace(bridge::ScanOptionsDto options, QString cancelledMessage,
                                               QString title) {
  const MountedGuard mounted(this);
  ScanProgressOutcome outcome;
  try {
    std::unique_ptr<ScanEvents> events = services_.library().scanLibrary(scanRoots(request_), std::move(options));
    auto following = showScanProgressDialog(this, title, std::move(events), services_.clock());
    outcome = co_await following;
  } catch (...) {
    outcome = ScanProgressOutcome{std::nullopt, std::current_exception(), false};  // a scan that could not start
  }
  if (!mounted) co_return;
  if (outcome.cancelled) {
    showOutcomeMessage(cancelledMessage);
    co_return;
  }
  if (outcome.error) {
    showOutcomeMessage(errorText(services_.diagnostics(), outcome.error));
    co_return;
  }
  if (!outcome.summary) {
    showOutcomeMessage(catalogueText(currentLocalizations().catalogue()->commonErrorGeneric()));
    co_return;
  }
  ScanSummaryRequest next = request_;
  next.summary = *outcome.summary;
  next.settings = settings_;
  next.dates.reset();
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  // The new page takes this one's place; this one answers none, so the home screen runs nothing.
  detach(navigator->replace<ScanSummaryFollowUp>(new ScanSummaryScreen(services_, std::move(next), slots_)));
}

}  // namespace tovrin::app
