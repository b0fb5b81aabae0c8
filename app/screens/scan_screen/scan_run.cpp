/*
 * Carries one scan from loading its settings to a ScanRunOutcome, as a chain of coroutines. run
 * guards against overlap and hands over to runActive, which starts the library's event stream and
 * then waits on the PendingResult in done_. The stream's end, a failed start, a cancel and the
 * destructor each complete that result. Once awake, runActive tears the stream down and picks the
 * ending from cancelled_, failure_ and summary_. The owner can delete the run while a coroutine is
 * suspended, so a QPointer is checked before members are touched again.
 */
#include "screens/scan_screen/scan_run.h"

#include "screens/scan_screen/scan_run_records.h"
#include "services/diagnostics/resident_memory.h"
#include "services/photos/photo_cache_files.h"
#include "shell/pending_result.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

using usage::UsageCounter;
using End = ScanRunOutcome::End;

ScanRun::ScanRun(AppServices& services, QObject* parent, DiagnosticsLog& log, WelcomeAnimation& welcome)
    : QObject(parent), services_(services), log_(log), welcome_(welcome) {}

ScanRun::~ScanRun() {
  // Stop the library's work; a waiting run resumes later and ends as gone.
  stream_.reset();
  ticker_.reset();
  if (done_) done_->complete({});
}

// Time since enterScanning, measured at the call for the log; elapsed_ is the copy the ticker
// takes for the view.
std::chrono::milliseconds ScanRun::stopwatch() const { return services_.clock().monotonic() - startedAt_; }

QCoro::Task<ScanRunOutcome> ScanRun::run(ScanRunRequest request) {
  // The default outcome's end is `gone`, so a second call during a run returns that and leaves the
  // first run alone.
  if (request.folders.isEmpty() || active_) co_return ScanRunOutcome{};
  QPointer<ScanRun> self(this);
  active_ = true;
  // Held until active_ is cleared and then rethrown, so a run that throws does not block the next
  // one.
  std::exception_ptr failure;
  ScanRunOutcome outcome;
  try {
    auto running = runActive(std::move(request));
    outcome = co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) active_ = false;
  if (failure) std::rethrow_exception(failure);
  co_return outcome;
}

QCoro::Task<ScanRunOutcome> ScanRun::runActive(ScanRunRequest request) {
  QPointer<ScanRun> self(this);
  auto loading = services_.settings().load();
  const AppSettings settings = co_await loading;
  if (!self) co_return ScanRunOutcome{};

  enterScanning(settings);
  services_.usage().count(UsageCounter::scanStarted);
  log_.event(QStringLiteral("scan_start"), scanStartFields(request.folders.size(), settings));
  services_.diagnostics().setPhase(SessionPhase::scanning, QStringLiteral("scan_start"));
  // front() needs a non-empty list, which run has checked.
  services_.probes().logStorageHeadroom(request.folders.roots().front(), QStringLiteral("scan"));
  ticker_ = services_.clock().ticker(std::chrono::seconds(1), [this] {
    elapsed_ = stopwatch();
    emit elapsedChanged();
  });

  // This local pointer keeps the result alive for the awaiter when the run, and done_ with it, is
  // destroyed during the wait.
  const std::shared_ptr<PendingResult> done = std::make_shared<PendingResult>();
  done_ = done;
  // When the library throws on starting, `done` is already complete before the wait below begins.
  startStream(request, settings);
  AnswerAwaiter ending(done);
  co_await ending;
  if (!self) co_return ScanRunOutcome{};

  finishStream();
  services_.diagnostics().setPhase(SessionPhase::idle, QStringLiteral("scan_finished"));
  // The order decides when several marks are set: if the summary arrived and a cancel came before
  // this coroutine resumed, the run ends as cancelled; an error after the done event ends it as
  // failed.
  if (cancelled_) co_return endAsCancelled();
  if (failure_) co_return endAsFailed(settings);
  if (!summary_) co_return endWithoutSummary(settings);
  auto completing = complete(std::move(request), settings);
  co_return co_await completing;
}

// Clears what the previous run left, since a stale summary_ or failure_ would decide the next
// ending. The signal goes out last, so slots reading progress() and elapsed() see zeros.
void ScanRun::enterScanning(const AppSettings& settings) {
  scanning_ = true;
  cancelled_ = false;
  progress_ = ScanProgress{};
  elapsed_ = std::chrono::milliseconds(0);
  lastLoggedPhase_.reset();
  summary_.reset();
  failure_ = nullptr;
  startedAt_ = services_.clock().monotonic();
  emit scanStarted(settings);
}

void ScanRun::startStream(const ScanRunRequest& request, const AppSettings& settings) {
  const bool libraryScopes = request.source == ScanSource::applePhotos || request.source == ScanSource::androidLibrary;
  ScanOptionsRequest options;
  options.scopePaths = libraryScopes ? request.scopePaths : QStringList();
  try {
    stream_ = services_.library().scanLibrary(request.folders.scanRoots(), settings.toScanOptions(options));
  } catch (...) {
    // A library that cannot start the scan ends it as failed, like an error on its stream.
    failure_ = std::current_exception();
    done_->complete({});
    return;
  }
  QPointer<ScanRun> self(this);
  stream_->listen(
      [this, self](const bridge::ScanEventDto& event) {
        if (!self) return;
        if (const auto* progress = std::get_if<bridge::ScanProgressDto>(&event)) {
          onProgress(*progress);
        } else {
          // The done event stores the summary without waking the run, which goes on when the
          // stream closes.
          summary_ = std::get<bridge::ScanDoneDto>(event).summary;
        }
      },
      [this, self](std::exception_ptr error) {
        if (!self) return;
        // A null error leaves failure_ as it is, and the first real error is the one kept.
        if (error && !failure_) failure_ = error;
        if (done_) done_->complete({});
      });
}

void ScanRun::onProgress(const bridge::ScanProgressDto& event) {
  const QString phase = QString::fromStdString(event.phase);
  // An empty lastLoggedPhase_ differs from any phase, so the first event is logged too. Events
  // with phases A, A, B write two lines but emit progressChanged three times.
  if (lastLoggedPhase_ != phase) {
    lastLoggedPhase_ = phase;
    log_.event(QStringLiteral("scan_phase"), {{QStringLiteral("phase"), phase},
                                              {QStringLiteral("at"), static_cast<qint64>(event.current)},
                                              {QStringLiteral("total"), static_cast<qint64>(event.total)},
                                              {QStringLiteral("elapsedMs"), static_cast<qint64>(stopwatch().count())}});
  }
  progress_ = ScanProgress{phase, event.current, event.total};
  emit progressChanged();
}

void ScanRun::cancel() {
  // scanning_ stays true until runActive resumes and calls finishStream, so cancelled_ is what
  // turns away a second cancel.
  if (!scanning_ || cancelled_) return;
  cancelled_ = true;
  // Saved before progress_ is zeroed for the view: a cancel at 40 of 100 is still logged as 40 of
  // 100.
  progressAtCancel_ = progress_;
  stream_.reset();
  ticker_.reset();
  if (done_) done_->complete({});
  progress_ = ScanProgress{};
  elapsed_ = std::chrono::milliseconds(0);
  emit progressChanged();
}

void ScanRun::finishStream() {
  done_.reset();
  stream_.reset();
  ticker_.reset();
  scanning_ = false;
  emit scanEnded();
}

LogFields ScanRun::endFields() const {
  return {{QStringLiteral("elapsedMs"), static_cast<qint64>(stopwatch().count())},
          {QStringLiteral("at"), static_cast<qint64>(progress_.at)},
          {QStringLiteral("total"), static_cast<qint64>(progress_.total)},
          {QStringLiteral("lastPhase"), progress_.phase}};
}

ScanRunOutcome ScanRun::endAsCancelled() {
  services_.usage().count(UsageCounter::scanCancelled);
  log_.event(QStringLiteral("scan_cancelled"),
             {{QStringLiteral("elapsedMs"), static_cast<qint64>(stopwatch().count())},
              {QStringLiteral("at"), static_cast<qint64>(progressAtCancel_.at)},
              {QStringLiteral("total"), static_cast<qint64>(progressAtCancel_.total)}});
  return {End::cancelled, {}, std::nullopt, {}};
}

ScanRunOutcome ScanRun::endAsFailed(const AppSettings& settings) {
  QString text;
  try {
    // Rethrowing gives the stored exception its type back. friendlyError takes a std::exception,
    // so anything else is wrapped in a runtime_error.
    std::rethrow_exception(failure_);
  } catch (const std::exception& error) {
    text = services_.diagnostics().friendlyError(QStringLiteral("scan"), error);
  } catch (...) {
    text = services_.diagnostics().friendlyError(QStringLiteral("scan"), std::runtime_error("unknown scan failure"));
  }
  services_.usage().count(UsageCounter::scanFailed);
  log_.warn(QStringLiteral("scan_failed"), endFields());
  return {End::failed, text, std::nullopt, settings};
}

ScanRunOutcome ScanRun::endWithoutSummary(const AppSettings& settings) {
  services_.usage().count(UsageCounter::scanFailed);
  log_.warn(QStringLiteral("scan_ended_without_summary"), endFields());
  const QString text = catalogueText(currentLocalizations().catalogue()->commonErrorGeneric());
  return {End::endedWithoutSummary, text, std::nullopt, settings};
}

// Needs summary_ to be set, which runActive has checked. An exception from the usage, settings or
// welcome steps leaves through run to its caller instead of becoming a failed outcome.
QCoro::Task<ScanRunOutcome> ScanRun::complete(ScanRunRequest request, AppSettings settings) {
  QPointer<ScanRun> self(this);
  bridge::ScanSummaryDto summary = std::move(*summary_);
  summary_.reset();
  // Read before the awaits below, so the time spent storing results is not counted.
  const std::chrono::milliseconds elapsed = stopwatch();
  auto recording = services_.usage().scanCompleted(summary, elapsed, settings.splitBurstsTab);
  co_await recording;
  if (!self) co_return ScanRunOutcome{};
  log_.event(QStringLiteral("scan_complete"), scanCompleteFields(summary, elapsed, readResidentMemory()));

  if (request.evictCacheDir) {
    try {
      auto evicting = evictToSizeCap(*request.evictCacheDir);
      const EvictionResult evicted = co_await evicting;
      if (!self) co_return ScanRunOutcome{};
      log_.event(QStringLiteral("cache_evict"), cacheEvictFields(evicted));
    } catch (const std::exception& error) {
      // A failed trim is logged and the scan still completes.
      if (!self) co_return ScanRunOutcome{};
      log_.error(QStringLiteral("cache_evict_failed"), error,
                 {{QStringLiteral("where"), QStringLiteral("scan_complete")}});
    }
  }

  if (request.source == ScanSource::folders) {
    // Loaded afresh, because `settings` dates from the start of the scan and saving it would undo
    // changes stored meanwhile.
    auto loading = services_.settings().load();
    const AppSettings stored = co_await loading;
    if (!self) co_return ScanRunOutcome{};
    auto saving = services_.settings().save(withFolderScanRecorded(stored, request.folders.roots()));
    co_await saving;
    if (!self) co_return ScanRunOutcome{};
  }
  auto marking = welcome_.markFirstScanDone();
  co_await marking;
  if (!self) co_return ScanRunOutcome{};
  co_return ScanRunOutcome{End::completed, {}, std::move(summary), settings};
}

}  // namespace tovrin::app
