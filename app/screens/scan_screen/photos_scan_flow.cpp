/*
 * Takes a photo library scan from the access question to the finished scan as one coroutine. The
 * run method awaits access, listing, scope choice and export in turn, and each step that gives no
 * result ends the flow. The screen is held by a guarded pointer and tested after the awaits,
 * because it can be destroyed while the flow is suspended. Export callbacks write to a shared
 * report, which is copied into the flow once the export has ended and decides whether a scan
 * starts and which notice is shown.
 */
#include "screens/scan_screen/photos_scan_flow.h"

#include <QPointer>
#include <memory>

#include "screens/scan_screen/export_reports.h"
#include "screens/scan_screen/scan_screen.h"
#include "services/diagnostics/friendly_error.h"
#include "services/photos/library_listing.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/photo_privacy_screen.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"
#include "widgets/scan_scope_widgets/scan_scope_screen.h"

namespace tovrin::app {
namespace {

const QString kOs = QStringLiteral("linux");

QString statusName(PhotoAccessStatus status) {
  switch (status) {
    case PhotoAccessStatus::authorized:
      return QStringLiteral("authorized");
    case PhotoAccessStatus::limited:
      return QStringLiteral("limited");
    case PhotoAccessStatus::denied:
      return QStringLiteral("denied");
    case PhotoAccessStatus::restricted:
      return QStringLiteral("restricted");
    case PhotoAccessStatus::notDetermined:
      break;
  }
  // Reached for notDetermined, and also for a value outside the listed ones.
  return QStringLiteral("notDetermined");
}

// Limited access is enough to go on; the screen is told about it separately.
bool grants(PhotoAccessStatus status) {
  return status == PhotoAccessStatus::authorized || status == PhotoAccessStatus::limited;
}

// One run of the flow; it lives in its coroutine frames, so nested runs (a follow-up started
// from the summary of the first) each have their own.
class PhotosScan {
 public:
  PhotosScan(ScanScreen& screen, AppServices& services, DiagnosticsLog& log, PhotosScanOptions options)
      : screen_(&screen), services_(services), log_(log), options_(options) {}

  // Runs the steps in order and returns early on a refusal, a cancel or a lost screen. Exceptions
  // from the two access calls are not caught here and reach whoever awaits the flow.
  QCoro::Task<> run() {
    PhotoSources& sources = services_.photoSources();
    auto asking = sources.libraryAccess();
    const PhotoAccessStatus before = co_await asking;
    if (!screen_) co_return;
    const bool prompted = before == PhotoAccessStatus::notDetermined;
    auto introducing = privacyIntroAccepted(prompted);
    const bool accepted = co_await introducing;
    if (!accepted || !screen_) co_return;
    auto requesting = sources.requestLibraryAccess();
    const PhotoAccessStatus after = co_await requesting;
    // Logged before the screen is tested, so the answer is recorded even when the screen went away
    // during the question.
    logPhotoPermission(after, before, prompted);
    if (!screen_) co_return;
    screen_->setPhotosLimited(after == PhotoAccessStatus::limited);
    if (!grants(after)) {
      screen_->showError(photosAccessError(texts(), after), after == PhotoAccessStatus::denied);
      if (after == PhotoAccessStatus::restricted) screen_->offerFolderScan();  // no library here
      co_return;
    }

    auto listing = listLibrary();
    const std::optional<QList<MacosPhoto>> listed = co_await listing;
    if (!listed || !screen_) co_return;
    QList<ListedPhoto> photos;
    photos.reserve(listed->size());
    // The scope step works on this converted copy, while the export later needs the original
    // records, so `listed` is kept as well.
    for (const MacosPhoto& photo : *listed) photos.append(photo.toListed());
    // The clock is read once. The same instant is handed to the export later, so a relative date
    // range does not shift while the user is choosing.
    const LibraryListing library(std::move(photos), services_.clock().now());

    auto choosing = chooseScope(library);
    const std::optional<ScanScopeChoice> choice = co_await choosing;
    if (!choice || !screen_) co_return;

    auto preparing = prepareAndScan(*listed, *choice, library.now());
    co_await preparing;
    // The export step only stores the notice, so it is shown here, both when nothing could be read
    // and after a scan that left some photos out. After a failed export the stored report is still
    // empty, and the error already shown stays.
    if (screen_ && reports_.readNotice) screen_->showError(reports_.readNotice);
  }

 private:
  const AppLocalizations& texts() const { return *catalogue_; }

  // The page shows only right before the system's own question, and only until it was shown.
  QCoro::Task<bool> privacyIntroAccepted(bool prompted) {
    if (!prompted) co_return true;
    auto asking = PhotoPrivacyIntro::notYetShown();
    const bool notYetShown = co_await asking;
    // True here means only that no page has to be shown; a lost screen also gives true, and the
    // caller tests the screen itself.
    if (!notYetShown || !screen_) co_return true;
    auto showing = PhotoPrivacyIntro::show(screen_);
    co_return co_await showing;
  }

  void logPhotoPermission(PhotoAccessStatus after, PhotoAccessStatus before, bool prompted) {
    const LogFields fields{{QStringLiteral("os"), kOs},
                           {QStringLiteral("before"), statusName(before)},
                           {QStringLiteral("after"), statusName(after)},
                           {QStringLiteral("prompted"), prompted}};
    if (grants(after)) {
      log_.event(QStringLiteral("photo_permission"), fields);
    } else {
      log_.warn(QStringLiteral("photo_permission"), fields);
    }
  }

  // The listing under the busy view, without a clock; none after a failure (shown) or a cancel.
  QCoro::Task<std::optional<QList<MacosPhoto>>> listLibrary() {
    screen_->beginPreparing(false);
    std::optional<QList<MacosPhoto>> listed;
    try {
      auto loading = services_.photoSources().listLibrary(screen_->settings());
      listed = co_await loading;
    } catch (const std::exception& error) {
      // With the screen gone there is nowhere to show the failure, so it is neither turned into a
      // message nor logged through friendlyError.
      if (screen_) {
        const QString message = friendlyError(QStringLiteral("scan_listing"), error, log_);
        screen_->endPreparing();
        screen_->showError(message);
      }
      co_return std::nullopt;
    }
    if (!screen_ || screen_->wasCancelled()) co_return std::nullopt;
    screen_->endPreparing();
    co_return listed;
  }

  // Settles the dates and the network permission, asking the user only when the step is forced or
  // the library calls for it. Otherwise the stored dates are used and the choice itself allows no
  // network. An empty result ends the flow.
  QCoro::Task<std::optional<ScanScopeChoice>> chooseScope(const LibraryListing& library) {
    const ScanDates current = ScanDates::parse(screen_->settings().scanDates);
    const bool pause = options_.forceScopeStep || library.shouldPause();
    std::optional<ScanScopeChoice> choice;
    if (pause) {
      // Without a navigator the choice stays empty, which ends the flow just like a dismissed
      // step.
      Navigator* navigator = Navigator::of(screen_);
      if (navigator) {
        auto pushing = navigator->push<ScanScopeChoice>(new ScanScopeScreen(library, current));
        choice = co_await pushing;
      }
    } else {
      choice = ScanScopeChoice{current, false};
    }
    // Logged before the empty choice is tested, so an abandoned step is recorded too, with null
    // dates and a null network flag.
    log_.event(QStringLiteral("scan_scope"),
               {{QStringLiteral("total"), qint64(library.photos().size())},
                {QStringLiteral("cloud"), qint64(library.cloudCount())},
                {QStringLiteral("paused"), pause},
                {QStringLiteral("dates"), choice ? QVariant(choice->dates.serialize()) : QVariant()},
                {QStringLiteral("allowNetwork"), choice ? QVariant(choice->allowNetwork) : QVariant()}});
    if (!choice || !screen_) co_return std::nullopt;
    // Only dates that differ are stored. When the step was skipped the choice equals the current
    // dates, so nothing is written.
    if (choice->dates != current) {
      auto storing = screen_->setDates(choice->dates);
      co_await storing;
      if (!screen_) co_return std::nullopt;
    }
    if (choice->dates.presetKind() != ScanDatePreset::everything) {
      const ScopeCount inRange = library.countFor(choice->dates);
      // Without network permission only photos on the device count: 12 photos in range that are
      // all in the cloud give 0, and the flow stops with the notice before any export begins.
      if ((choice->allowNetwork ? inRange.count : inRange.onDeviceCount) == 0) {
        screen_->showError(catalogueText(texts().scanDatesNothingInRange()));
        co_return std::nullopt;
      }
    }
    co_return choice;
  }

  // The export under the busy view with its clock, then the scan of the export folder.
  QCoro::Task<> prepareAndScan(const QList<MacosPhoto>& listed, ScanScopeChoice choice, QDateTime keptNow) {
    const bool dated = choice.dates.presetKind() != ScanDatePreset::everything;
    screen_->beginPreparing(true);
    QPointer<ScanScreen> screen = screen_;
    // The callbacks share ownership of the report and hold a guarded screen pointer instead of
    // `this`, so they stay usable even if one is called after the flow has ended.
    auto reports = std::make_shared<ExportReports>();
    const std::shared_ptr<const AppLocalizations> catalogue = catalogue_;
    LibraryExport request;
    request.settings = screen_->settings();
    request.allowNetwork = options_.allowNetwork || choice.allowNetwork;
    if (dated) {
      // The scope's instants, taken once: the test runs for every listed photo.
      request.include = [span = *choice.dates.span(keptNow)](const MacosPhoto& photo) {
        // A photo without a creation time is left out of a dated scan. The time is multiplied by
        // 1000 before it is compared with the span.
        return photo.created && span.holds(*photo.created * 1000);
      };
      // Set only for a dated export, so for other exports the scope stays unset and
      // requireScopeFiles does nothing.
      request.onSucceeded = [reports](const QStringList& paths) { reports->scopePaths = paths; };
    }
    request.onReadInPlace = [reports](const QStringList& paths) { reports->inPlacePaths = paths; };
    // A destroyed screen counts as a cancel, so the export can also stop when nobody is left to
    // see it.
    request.isCancelled = [screen] { return !screen || screen->wasCancelled(); };
    request.assets = listed;
    request.onCloudOnly = [reports](qint64 count, qint64 bytes) {
      reports->cloudSkipped = count;
      reports->cloudSkippedBytes = bytes;
    };
    request.onFinish = [reports, catalogue](qint64 attempted, qint64 failed) {
      reports->readReport(*catalogue, attempted, failed);
    };
    request.onProgress = [screen](qint64 done, qint64 total) {
      if (screen) screen->setPreparingProgress(done, total);
    };

    QString folder;
    try {
      auto exporting = services_.photoSources().prepareLibraryCache(std::move(request));
      folder = co_await exporting;
    } catch (const std::exception& error) {
      if (!screen_) co_return;
      const QString message = friendlyError(QStringLiteral("scan_rescan"), error, log_);
      screen_->endPreparing();
      screen_->showError(message);
      co_return;
    }
    if (!screen_ || screen_->wasCancelled()) co_return;  // nothing logged or counted for a cancel
    // Runs after the export has reported its counts, so a notice on unreadable photos is already
    // in place and is kept.
    if (dated) reports->requireScopeFiles(*catalogue);
    reports_ = *reports;
    // No message is shown here; run shows the stored notice once this returns.
    if (reports_.nothingReadable) {
      screen_->endPreparing();
      co_return;
    }
    FolderSelection exportFolder;
    exportFolder.add(folder);
    // Files read in place are scanned as the listing chose them, and their folder is never
    // trimmed like the export cache.
    const bool inPlace = reports_.inPlacePaths.has_value();
    // Files read in place are passed as the scope even without dates, and no folder is given for
    // eviction. An exported library passes its cache folder, and its scope is empty unless the
    // scan is dated.
    auto scanning = screen_->scan(ScanRunRequest{
        .folders = exportFolder,
        .source = ScanSource::applePhotos,
        .evictCacheDir = inPlace ? std::nullopt : std::optional(folder),
        .scopePaths = inPlace ? *reports_.inPlacePaths : reports_.scopePaths.value_or(QStringList()),
        .dates = choice.dates,
        .cloudSkipped = reports_.cloudSkipped,
        .cloudSkippedBytes = reports_.cloudSkippedBytes,
    });
    try {
      co_await scanning;
    } catch (...) {
      if (screen_) screen_->endPreparing();  // the scan did not start: back to the idle view
      // Passed on after the view is restored, so the caller still learns of the failure.
      throw;
    }
  }

  QPointer<ScanScreen> screen_;
  AppServices& services_;
  DiagnosticsLog& log_;
  PhotosScanOptions options_;
  ExportReports reports_;
  // One catalogue is held for the whole run, so its texts stay valid and in one language across
  // the awaits.
  const std::shared_ptr<const AppLocalizations> catalogue_ = currentLocalizations().catalogue();
};

}  // namespace

namespace {

// A coroutine of its own (not a capturing lambda), so the frame keeps what it needs even when
// the slot holding the lambda goes first.
QCoro::Task<> runPhotosScan(ScanScreen& screen, AppServices& services, DiagnosticsLog& log, PhotosScanOptions options) {
  // The flow object lives in this coroutine's frame, so it outlasts each suspension of run.
  PhotosScan flow(screen, services, log, options);
  auto running = flow.run();
  co_await running;
}

}  // namespace

std::function<QCoro::Task<>(ScanScreen&, PhotosScanOptions)> photosScanFlow(AppServices& services,
                                                                            DiagnosticsLog& log) {
  return [&services, &log](ScanScreen& screen, PhotosScanOptions options) {
    return runPhotosScan(screen, services, log, options);
  };
}

}  // namespace tovrin::app
