// The state of one review of a scan summary, without widgets: the summary in use (replaced
// by regrouping), a copy of the settings, the keep and delete marks, the multi-selection,
// the hidden (committed) photos, the busy and regrouping flags, the selected tab, and a
// revision that grows with every change so that views re-read what they show.
//
// Every mark is stored in the index through ReviewServices::setDecision before the local
// map changes. Operations that store are QCoro tasks; they may be left unawaited. They run
// one after another in the order they were called (the library answers concurrent stores
// in any order), so the index ends with the last mark asked for and the marks keep the
// order they were made in. When the state is closed or destroyed while one awaits, the
// task stops quietly: it changes and shows nothing more, and an error it meets is still
// logged and counted (the task holds the services, not the state).
//
// Lists, tabs and their order are derived from the summary, the settings, the tab switches
// and the hidden set, never from the marks (review_lists.h): a mark does not re-sort.
//
// Ownership: the screen owns the state and the prompts; the services outlive both. UI thread
// only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/review/decision_map.h"
#include "screens/review/decision_snapshot.h"
#include "screens/review/review_lists.h"
#include "screens/review/review_prompts.h"
#include "screens/review/review_services.h"
#include "screens/review/suggestion_targets.h"
#include "services/deletion/commit_review.h"
#include "services/deletion/committed_photos.h"
#include "services/settings/app_settings.h"
#include "services/shared_enumerations.h"
#include "services/trash/trash_index_lock.h"
#include "services/usage/usage_enums.h"

namespace tovrin::app {

class ReviewSettingsWriter;

// What was scanned: the roots (for the Photos library, its export folder), those of lower
// priority, where the photos came from, an explicit title suffix, and the photos of the scan
// committed so far, shared by every review of the same summary (none: the review's own set).
struct ReviewScan {
  QStringList roots;
  QStringList lowerPriorityRoots;
  ScanSource source = ScanSource::folders;
  std::optional<QString> titleSuffix;
  std::shared_ptr<CommittedPhotos> committed;
};

class ReviewState final : public CommitReview {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kSensitivityDebounce{300};
  static constexpr std::chrono::milliseconds kCommitNoticeInterval{100};

  // Takes the summary and the settings the summary screen holds, and reads the marks the
  // summary's photos carry. `prompts` must outlive the state or its closing.
  ReviewState(bridge::ScanSummaryDto summary, AppSettings settings, ReviewScan scan, ReviewServices services,
              ReviewPrompts* prompts, QObject* parent = nullptr);
  ~ReviewState() override;

  // The screen went away: nothing is shown, stored for a pending slider move or changed by
  // a running task any more.
  void close();
  bool isShown() const override { return !closed_; }

  // ---- What the views read ----
  const bridge::ScanSummaryDto& summary() const { return lists_.summary(); }
  const AppSettings& settings() const { return settings_; }
  const DecisionMap& decisions() const { return decisions_; }
  const PhotoSelection& selection() const { return selection_; }
  bool isSelected(std::int64_t photoId) const { return selection_.contains(photoId); }
  const QSet<std::int64_t>& hiddenIds() const { return lists_.hiddenIds(); }
  bool busy() const { return busyDepth_ > 0; }
  bool regrouping() const { return regrouping_; }
  int revision() const { return revision_; }
  const ReviewLists& lists() const { return lists_; }
  const std::vector<ReviewTab>& tabs() const { return lists_.tabs(); }
  bool burstsTabEnabled() const override { return burstsTabEnabled_; }
  const std::shared_ptr<const bridge::ScanSummaryDto>& sharedSummary() const override { return lists_.sharedSummary(); }
  bool everythingElseTabEnabled() const { return everythingElseTabEnabled_; }
  int selectedTab() const { return selectedTab_; }
  void selectTab(int tabIndex);
  // "Review · " and the folder, the library or the number of folders.
  QString title() const;

  // The photos marked delete that the summary holds, in the order they were first marked,
  // and their number.
  std::vector<bridge::PhotoDto> pendingDeletePhotos() const override;
  std::int64_t pendingDeleteCount() const;
  // The first tab after `tabIndex` with a photo that has no mark.
  std::optional<int> nextTabWithUndecided(int tabIndex) const;

  // ---- Marks ----
  // Marks one photo. Delete on a photo marked keep does nothing (it must be un-kept first).
  QCoro::Task<> setDecision(bridge::PhotoDto photo, PhotoAction action,
                            usage::DecisionSource source = usage::DecisionSource::grid);
  // The keep and delete buttons: the mark the photo has already clears it, else as setDecision.
  QCoro::Task<> performAction(bridge::PhotoDto photo, PhotoAction action,
                              usage::DecisionSource source = usage::DecisionSource::grid);
  // Keep only this: keeps `keeper`, marks delete the group's other visible members except
  // those marked keep, which are left alone; answers how many were left alone. Offers undo.
  QCoro::Task<int> applyGroupKeeper(bridge::GroupDto group, bridge::PhotoDto keeper,
                                    usage::DecisionSource source = usage::DecisionSource::grid);
  // A group's suggestion: keeps `keepers`, marks delete every other visible member, also
  // those marked keep. Offers undo.
  QCoro::Task<> acceptGroupSuggestion(bridge::GroupDto group, std::vector<bridge::PhotoDto> keepers);
  // Asks where, then marks every photo whose mark the suggestions would change. Offers undo.
  QCoro::Task<> acceptAllSuggestions();
  // The accept-all targets over the whole review, or of one tab.
  SuggestionTargets suggestionTargets(const ReviewTab* scopedToTab = nullptr) const;
  // Keep or delete of the batch bar, on the selected photos in selection order; a batch
  // delete reports how many were marked and how many skipped because marked keep.
  QCoro::Task<> applyToSelection(PhotoAction action);
  void toggleSelected(const bridge::PhotoDto& photo, bool selected);
  void clearSelection();
  DecisionSnapshot captureDecisions(const std::vector<bridge::PhotoDto>& photos) const;
  // Stores and applies the snapshot's marks in order; stops at once when the state closes.
  QCoro::Task<> restoreDecisions(DecisionSnapshot snapshot);

  // ---- The commit's hooks ----
  // They change the shared set of committed photos, which the state follows: a committed
  // photo leaves every list and loses its mark (also one committed before the state opened);
  // a photo brought back returns as a pending deletion (at the end of the order) or, when its
  // mark could not be stored again, undecided. Also changes made to the set by a commit that
  // outlived an earlier review of the same summary.
  const std::shared_ptr<CommittedPhotos>& committedPhotos() const override { return committed_; }
  void hideCommitted(std::int64_t photoId) override;
  void unhideAsPendingDelete(std::int64_t photoId) override;
  void unhideUndecided(std::int64_t photoId) override;
  // A pending deletion sent back to undecided once its cleared mark is stored.
  void forgetDecision(std::int64_t photoId) override;
  // Busy while a commit or its undo runs (nested with the state's own work). Meanwhile the
  // hooks above change the state at once but tell the views at most once per
  // kCommitNoticeInterval: each notice re-reads lists over every photo, which once per
  // photo of a long commit kept the UI thread from painting. The end tells them at once.
  void beginCommitWork() override;
  void endCommitWork() override;
  // Shows an error of the commit's work as the state shows its own.
  void showCommitError(const std::exception& error) override { showError(error); }

  // ---- Sorting ----
  // Date sorts oldest first, every other mode largest first. Saves the sort (not awaited).
  void changeSortMode(ReviewSortMode mode);
  void toggleSortDirection();

  // ---- Regrouping by sensitivity ----
  // The slider moves: the value shows at once; regrouping starts once it rests for
  // kSensitivityDebounce.
  void moveDuplicateSensitivity(double value);
  // A value was picked (a preset, the end of a drag): snapped to a preset when near one,
  // regrouped at once.
  void pickDuplicateSensitivity(double value);
  // The settings after the settings screen closed: a changed tab set selects the first tab
  // with items; a changed similar-photo sensitivity regroups.
  void applySettings(AppSettings settings);
  // The name of the preset the sensitivity stands on, or "Custom".
  QString groupingLevelLabel() const;
  // "{groups} · {photos} in this tab" of the similar tab.
  QString similarTabValueLabel() const;

 signals:
  // Emitted after every change of the state.
  void revisionChanged(int revision);
  // The tabs present changed; the selected tab is the first with items.
  void tabSetChanged();

 private:
  struct Mark {
    bridge::PhotoDto photo;
    std::optional<PhotoAction> action;
  };
  struct StoreOutcome {
    std::size_t stored = 0;  // marks stored before the error, or all of them
    std::exception_ptr error;
  };

  // Stores the marks in turn, counting each as a decision of `countAs` when given; stops at
  // the first error.
  static QCoro::Task<StoreOutcome> storeMarks(ReviewServices services, std::vector<Mark> marks,
                                              std::optional<usage::DecisionSource> countAs);
  // Runs a storing operation once every one called before it has ended: busy from the
  // call until it ends.
  QCoro::Task<> inStoreTurn(std::function<QCoro::Task<>()> operation);
  // Stores one mark in turn, then applies it or shows the error.
  QCoro::Task<> storeOne(Mark mark, std::optional<usage::DecisionSource> countAs);
  static QCoro::Task<> storeOneNow(QPointer<ReviewState> self, ReviewServices services, Mark mark,
                                   std::optional<usage::DecisionSource> countAs);
  // Stores marks in turn as one bulk change, then applies those stored, shows an error, and
  // offers `undoMessage` with `snapshot`.
  QCoro::Task<> storeBulk(std::vector<Mark> marks, std::optional<usage::DecisionSource> countAs,
                          DecisionSnapshot snapshot, QString undoMessage);
  static QCoro::Task<> storeBulkNow(QPointer<ReviewState> self, ReviewServices services, std::vector<Mark> marks,
                                    std::optional<usage::DecisionSource> countAs, DecisionSnapshot snapshot,
                                    QString undoMessage);
  static QCoro::Task<> restoreNow(QPointer<ReviewState> self, ReviewServices services, DecisionSnapshot snapshot);
  void applyMarks(const std::vector<Mark>& marks, std::size_t count);
  static bool isGone(const QPointer<ReviewState>& state) { return !state || !state->isShown(); }

  // The lists, marks and selection follow the shared set of committed photos.
  void followCommitted(std::int64_t photoId);
  void followBroughtBack(std::int64_t photoId, bool pendingDelete);

  void changed();
  // A change by a commit hook: told now, or with the next notice while commit work runs.
  void changedByCommit();
  void beginBusy();
  void endBusy();
  void showError(const std::exception& error);
  static void reportError(const QPointer<ReviewState>& state, const ReviewServices& services, std::exception_ptr error);
  void showUndoSnackBar(const QString& message, DecisionSnapshot snapshot);

  void setSettings(AppSettings settings);
  void saveReviewSettings(AppSettingsChanges changes);
  void startRegrouping(AppSettings settings);
  static QCoro::Task<> regroup(QPointer<ReviewState> state, AppSettings settings);
  std::vector<std::int64_t> regroupedPhotoIds() const;
  std::vector<bridge::ScanRootDto> scanRoots() const;
  void applyRegrouping(const bridge::RegroupResultDto& result);

  ReviewScan scan_;
  std::shared_ptr<CommittedPhotos> committed_;
  ReviewServices services_;
  std::shared_ptr<ReviewSettingsWriter> settingsWriter_;
  ReviewPrompts* prompts_;
  std::unique_ptr<ClockTimer> sensitivityDebounce_;  // the pending wait of a slider move
  // The storing operations' turns; shared with those waiting, which may outlive the state.
  std::shared_ptr<TrashIndexLock> storeTurns_ = std::make_shared<TrashIndexLock>();

  AppSettings settings_;
  ReviewLists lists_;
  QHash<std::int64_t, const bridge::PhotoDto*> photosById_;  // into lists_.summary()
  DecisionMap decisions_;
  PhotoSelection selection_;
  bool burstsTabEnabled_;
  bool everythingElseTabEnabled_;
  int selectedTab_ = 0;
  int busyDepth_ = 0;
  int commitWorkDepth_ = 0;
  QTimer* commitNotice_;  // single shot, tells the views the changes made since the last notice
  bool regrouping_ = false;
  int regroupGeneration_ = 0;
  int revision_ = 0;
  bool closed_ = false;
};

}  // namespace tovrin::app
