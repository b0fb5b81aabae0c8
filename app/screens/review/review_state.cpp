// The review state's fields, what views read, the selection, the commit's hooks and the
// messages; the marks are in review_decisions.cpp, sorting and regrouping in
// review_regrouping.cpp.
#include "screens/review/review_state.h"

#include <QRegularExpression>
#include <stdexcept>

#include "screens/review/review_settings_writer.h"
#include "screens/review/summary_photos.h"
#include "services/diagnostics/diagnostics_log.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"

namespace tovrin::app {

namespace {

const QString kReviewErrorWhere = QStringLiteral("review");

// An error met after the screen closed: logged and counted, never shown.
void logUnshownError(const ReviewServices& services, const std::exception& error) {
  DiagnosticsLog::instance().error(QStringLiteral("ui_error"), error,
                                   {{QStringLiteral("where"), kReviewErrorWhere}, {QStringLiteral("unmounted"), true}});
  services.usage.count(usage::UsageCounter::uiError);
}

// The last non-empty part of a path split at "/" and "\"; the path itself when it has none.
QString lastPathSegment(const QString& path) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  // Skipping empty parts keeps a trailing separator from yielding an empty name: "/data/photos/"
  // gives "photos", while "/" has no part left and comes back unchanged.
  const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
  return parts.isEmpty() ? path : parts.last();
}

}  // namespace

// Members are initialized in the order the header declares them, not the order written here: scan_
// must come before committed_, and settings_ before lists_ and the two tab switches, which read it
// after the argument has been moved from.
ReviewState::ReviewState(bridge::ScanSummaryDto summary, AppSettings settings, ReviewScan scan, ReviewServices services,
                         ReviewPrompts* prompts, QObject* parent)
    : CommitReview(parent),
      scan_(std::move(scan)),
      committed_(scan_.committed ? scan_.committed : std::make_shared<CommittedPhotos>()),
      services_(services),
      settingsWriter_(std::make_shared<ReviewSettingsWriter>(services_.settings)),
      prompts_(prompts),
      settings_(std::move(settings)),
      lists_(std::make_shared<const bridge::ScanSummaryDto>(std::move(summary)),
             ReviewListSettings::from(settings_, settings_.splitBurstsTab, !settings_.hideEverythingElseTab)),
      burstsTabEnabled_(settings_.splitBurstsTab),
      everythingElseTabEnabled_(!settings_.hideEverythingElseTab),
      commitNotice_(new QTimer(this)) {
  commitNotice_->setSingleShot(true);
  commitNotice_->setInterval(kCommitNoticeInterval);
  // The notice sends the current revision without raising it, since changedByCommit() has already
  // counted each change.
  connect(commitNotice_, &QTimer::timeout, this, [this] { emit revisionChanged(revision_); });
  photosById_ = summaryPhotosById(lists_.summary());
  decisions_ = storedDecisions(lists_.summary());
  // The summary may still carry marks for photos committed before this state existed, so they are
  // dropped once the marks are read. The starting tab is chosen last, when those photos are out of
  // the lists.
  for (const std::int64_t id : committed_->ids()) {
    lists_.hide(id);
    decisions_.remove(id);
  }
  connect(committed_.get(), &CommittedPhotos::committed, this, &ReviewState::followCommitted);
  connect(committed_.get(), &CommittedPhotos::broughtBack, this, &ReviewState::followBroughtBack);
  selectedTab_ = initialTabIndex(lists_.tabs());
}

ReviewState::~ReviewState() { close(); }

// Turning isShown() false is what makes the guarded methods below return early; a waiting notice
// or slider move is dropped with its timer. The destructor repeats the call after an explicit
// close, which changes nothing more.
void ReviewState::close() {
  closed_ = true;
  sensitivityDebounce_.reset();
  commitNotice_->stop();
}

void ReviewState::selectTab(int tabIndex) {
  if (tabIndex == selectedTab_) return;
  selectedTab_ = tabIndex;
  changed();
}

QString ReviewState::title() const {
  const auto texts = currentLocalizations().catalogue();
  QString suffix;
  // The first case that fits wins: a photo library source overrides even an explicit suffix, a
  // single root gives its folder name, and no roots or several give the count.
  if (scan_.source == ScanSource::applePhotos || scan_.source == ScanSource::androidLibrary) {
    suffix = catalogueText(texts->commonPhotosLibrary());
  } else if (scan_.titleSuffix) {
    suffix = *scan_.titleSuffix;
  } else if (scan_.roots.size() == 1) {
    suffix = lastPathSegment(scan_.roots.first());
  } else {
    suffix = catalogueText(texts->reviewScreenFoldersCount(scan_.roots.size()));
  }
  return catalogueText(texts->reviewScreenTitle(suffix.toStdString()));
}

std::vector<bridge::PhotoDto> ReviewState::pendingDeletePhotos() const {
  std::vector<bridge::PhotoDto> photos;
  decisions_.forEachInOrder([&](std::int64_t id, PhotoAction action) {
    if (action != PhotoAction::delete_) return;
    const bridge::PhotoDto* photo = photosById_.value(id);
    if (photo != nullptr) photos.push_back(*photo);
  });
  return photos;
}

std::int64_t ReviewState::pendingDeleteCount() const {
  std::int64_t count = 0;
  decisions_.forEachInOrder([&](std::int64_t id, PhotoAction action) {
    // Tests the same two conditions as pendingDeletePhotos(), so the count equals that list's size
    // without copying photos.
    if (action == PhotoAction::delete_ && photosById_.contains(id)) ++count;
  });
  return count;
}

std::optional<int> ReviewState::nextTabWithUndecided(int tabIndex) const {
  // The app:: prefix is needed because the member of the same name hides the free function. A keep
  // mark counts as decided just as a delete mark does.
  return app::nextTabWithUndecided(tabs(), tabIndex, [this](std::int64_t id) { return !decisions_.contains(id); });
}

void ReviewState::toggleSelected(const bridge::PhotoDto& photo, bool selected) {
  if (selected) {
    selection_.set(photo.id, true);
  } else {
    selection_.remove(photo.id);
  }
  changed();
}

void ReviewState::clearSelection() {
  selection_.clear();
  changed();
}

// This hook and the next two change only the shared set; its signals lead back to
// followCommitted() and followBroughtBack(), where the lists and marks are updated.
void ReviewState::hideCommitted(std::int64_t photoId) { committed_->add(photoId); }

void ReviewState::unhideAsPendingDelete(std::int64_t photoId) { committed_->bringBack(photoId, true); }

void ReviewState::unhideUndecided(std::int64_t photoId) { committed_->bringBack(photoId, false); }

void ReviewState::followCommitted(std::int64_t photoId) {
  if (!isShown()) return;
  lists_.hide(photoId);
  decisions_.remove(photoId);
  selection_.remove(photoId);
  changedByCommit();
}

void ReviewState::followBroughtBack(std::int64_t photoId, bool pendingDelete) {
  if (!isShown()) return;
  lists_.unhide(photoId);
  if (pendingDelete) {
    decisions_.set(photoId, PhotoAction::delete_);
  } else {
    decisions_.remove(photoId);
  }
  changedByCommit();
}

void ReviewState::forgetDecision(std::int64_t photoId) {
  decisions_.remove(photoId);
  changedByCommit();
}

void ReviewState::beginCommitWork() {
  ++commitWorkDepth_;
  beginBusy();
}

void ReviewState::endCommitWork() {
  // Only the outermost end stops the notice, since endBusy() then tells the same changes at once;
  // an inner end leaves the timer running.
  if (commitWorkDepth_ > 0 && --commitWorkDepth_ == 0) commitNotice_->stop();
  endBusy();  // tells every change so far
}

void ReviewState::changedByCommit() {
  if (commitWorkDepth_ == 0) {
    changed();
    return;
  }
  ++revision_;
  // A running timer is left alone: restarting it at each hook would put the notice off for as long
  // as hooks come less than 100 ms apart. Three hooks within 40 ms take revision 10 to 13 and send
  // one signal, with 13, about 100 ms after the first.
  if (!commitNotice_->isActive()) commitNotice_->start();
}

void ReviewState::changed() {
  ++revision_;
  emit revisionChanged(revision_);
}

void ReviewState::beginBusy() {
  ++busyDepth_;
  changed();
}

void ReviewState::endBusy() {
  if (!isShown()) return;
  --busyDepth_;
  changed();
}

void ReviewState::showError(const std::exception& error) {
  if (!isShown()) {
    logUnshownError(services_, error);
    return;
  }
  prompts_->showMessage(services_.diagnostics.friendlyError(kReviewErrorWhere, error));
}

// Static, so that a task can report with the services it holds after the state is gone. `error`
// must hold an exception, as rethrowing an empty pointer is undefined; one not derived from
// std::exception is reported as "unknown error".
void ReviewState::reportError(const QPointer<ReviewState>& state, const ReviewServices& services,
                              std::exception_ptr error) {
  const auto report = [&](const std::exception& e) {
    if (state) {
      state->showError(e);
    } else {
      logUnshownError(services, e);
    }
  };
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    report(e);
  } catch (...) {
    report(std::runtime_error("unknown error"));
  }
}

void ReviewState::showUndoSnackBar(const QString& message, DecisionSnapshot snapshot) {
  if (!isShown()) return;
  QPointer<ReviewState> self(this);
  const ReviewServices services = services_;
  // The message can outlive the state, so the callback holds its own services and a guarded
  // pointer: the undo is counted either way, but a restore starts only if the state still exists.
  prompts_->showUndoMessage(message, [self, services, snapshot = std::move(snapshot)]() {
    services.usage.count(usage::UsageCounter::undo);
    if (self) detach(self->restoreDecisions(snapshot));
  });
}

}  // namespace tovrin::app
