// The review state's settings: sorting, the tab switches, and regrouping the similar photos
// when the similar-photo sensitivity changes.
//
// Regroupings may overlap (each slider rest or pick starts one); a generation number makes
// sure only the latest request's reply replaces the summary and ends the regrouping display.
#include <QSet>

#include "screens/review/review_settings_writer.h"
#include "screens/review/review_state.h"
#include "screens/review/summary_photos.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"

namespace tovrin::app {

namespace {

bool isExactGroup(const bridge::GroupDto& group) { return group.kind == "exact_duplicate"; }

// Keeps the writer alive until its save has ended.
QCoro::Task<> saveWith(std::shared_ptr<ReviewSettingsWriter> writer, AppSettingsChanges changes) {
  auto saving = writer->save(std::move(changes));
  co_await saving;
}

}  // namespace

void ReviewState::setSettings(AppSettings settings) {
  settings_ = std::move(settings);
  // The tab switches come from the state's own members, not from settings_, so they must be up to
  // date before this call. The lists ignore settings that do not affect them.
  lists_.setSettings(ReviewListSettings::from(settings_, burstsTabEnabled_, everythingElseTabEnabled_));
  changed();
}

void ReviewState::saveReviewSettings(AppSettingsChanges changes) {
  detach(saveWith(settingsWriter_, std::move(changes)));
}

void ReviewState::changeSortMode(ReviewSortMode mode) {
  // Choosing a mode also resets the direction: dates start with the oldest, every other mode with
  // the largest value.
  const bool ascending = mode == ReviewSortMode::date;
  services_.usage.count(usage::UsageCounter::sortChanged);
  setSettings(settings_.copyWith({.reviewSortMode = mode, .reviewSortAscending = ascending}));
  saveReviewSettings({.reviewSortMode = mode, .reviewSortAscending = ascending});
}

void ReviewState::toggleSortDirection() {
  const bool ascending = !settings_.reviewSortAscending;
  services_.usage.count(usage::UsageCounter::sortChanged);
  setSettings(settings_.copyWith({.reviewSortAscending = ascending}));
  // Only the changed field is handed to the writer, while settings_ already holds the full new
  // value.
  saveReviewSettings({.reviewSortAscending = ascending});
}

void ReviewState::moveDuplicateSensitivity(double value) {
  // The shown value follows the slider at once; only the regrouping waits for it to rest.
  setSettings(settings_.copyWith({.duplicateSensitivity = value}));
  AppSettings moved = settings_;
  // Each move replaces the stored wait. The callback carries the settings as they were at this
  // move, so changes made during the wait do not alter its request.
  sensitivityDebounce_ = services_.clock.timeout(kSensitivityDebounce, [this, moved] { startRegrouping(moved); });
}

void ReviewState::pickDuplicateSensitivity(double value) {
  // A wait left over from the slider would fire after this pick, get a higher generation and
  // replace the picked grouping with the older value's.
  sensitivityDebounce_.reset();
  services_.usage.count(usage::UsageCounter::filterChanged);
  setSettings(settings_.copyWith({.duplicateSensitivity = AppSettings::snapToPreset(value)}));
  startRegrouping(settings_);
}

void ReviewState::applySettings(AppSettings settings) {
  // Also true when either value does not compare.
  const bool sensitivityChanged = !(settings.duplicateSensitivity == settings_.duplicateSensitivity);
  const bool tabsChanged =
      settings.splitBurstsTab != burstsTabEnabled_ || !settings.hideEverythingElseTab != everythingElseTabEnabled_;
  // The switches are stored before setSettings(), which builds the list settings from them.
  if (tabsChanged) {
    burstsTabEnabled_ = settings.splitBurstsTab;
    everythingElseTabEnabled_ = !settings.hideEverythingElseTab;
  }
  setSettings(settings);
  if (tabsChanged) {
    // An index from the old tab set may point to another tab in the new one, so the selection
    // starts afresh. It is set before tabSetChanged, whose handler builds the pages and reads the
    // selection.
    selectedTab_ = initialTabIndex(lists_.tabs());
    changed();
    emit tabSetChanged();
  }
  if (sensitivityChanged) startRegrouping(settings_);
}

QString ReviewState::groupingLevelLabel() const {
  const auto texts = currentLocalizations().catalogue();
  const std::optional<QString> preset = AppSettings::matchingPreset(settings_.duplicateSensitivity);
  // A value that matches no preset leaves this empty; it then equals none of the three names and
  // gets the custom label.
  if (preset == QLatin1String("low")) return catalogueText(texts->settingsConservativeLabel());
  if (preset == QLatin1String("balanced")) return catalogueText(texts->commonBalanced());
  if (preset == QLatin1String("high")) return catalogueText(texts->settingsAggressiveLabel());
  return catalogueText(texts->sensitivityTileCustomLabel());
}

QString ReviewState::similarTabValueLabel() const {
  const auto texts = currentLocalizations().catalogue();
  const ReviewTab* similar = lists_.tab(ReviewTabKind::similar);
  const auto groups = static_cast<std::int64_t>(similar->groups.size());
  return catalogueText(texts->reviewScreenSimilarTabValueLabel(
      texts->scanSummaryScreenGroupsCount(groups), texts->scanSummaryScreenPhotosCount(similar->labelCount)));
}

void ReviewState::startRegrouping(AppSettings settings) {
  // Handles its own errors.
  detach(regroup(QPointer<ReviewState>(this), std::move(settings)));
}

// The state may be destroyed during either wait, so it is held weakly and checked after each one
// before it is used.
QCoro::Task<> ReviewState::regroup(QPointer<ReviewState> state, AppSettings settings) {
  // Raised before the first wait, so a newer request makes this one outdated even while its
  // setting is still being saved.
  const int generation = ++state->regroupGeneration_;
  // Copied up front, because the code after a wait cannot rely on the state being there to ask.
  const ReviewServices services = state->services_;
  const auto writer = state->settingsWriter_;
  const auto isCurrent = [&state, generation] { return !isGone(state) && state->regroupGeneration_ == generation; };
  try {
    // The value is saved first; if that throws, no regrouping is requested and the error goes to
    // the handler below.
    auto saving = writer->save({.duplicateSensitivity = settings.duplicateSensitivity});
    co_await saving;
    if (isGone(state)) co_return;
    state->regrouping_ = true;
    state->changed();
    auto regrouping =
        services.library.reclusterPhotos(state->regroupedPhotoIds(), state->scanRoots(), settings.toScanOptions());
    const bridge::RegroupResultDto result = co_await regrouping;
    // An outdated reply is dropped here. The request itself still ran to its end.
    if (isCurrent()) state->applyRegrouping(result);
  } catch (...) {
    // Shown whatever the generation; ignored once the screen is gone.
    if (!isGone(state)) reportError(state, services, std::current_exception());
  }
  // Reached after success and failure alike. If requests 4 and 5 overlap, the end of 4 finds
  // generation 5 and leaves the display on; the end of 5 turns it off.
  if (isCurrent()) {
    state->regrouping_ = false;
    state->changed();
  }
}

std::vector<std::int64_t> ReviewState::regroupedPhotoIds() const {
  // Starts as the ids to leave out (exact duplicates and hidden photos) and then also collects the
  // ids already listed, so each photo is sent once even if the summary holds it in several places.
  QSet<std::int64_t> left;
  for (const bridge::GroupDto& group : summary().groups) {
    if (!isExactGroup(group)) continue;
    for (const bridge::PhotoDto& photo : group.photos) left.insert(photo.id);
  }
  left.unite(hiddenIds());
  std::vector<std::int64_t> ids;
  forEachSummaryPhoto(summary(), [&](const bridge::PhotoDto& photo) {
    if (left.contains(photo.id)) return;
    left.insert(photo.id);
    ids.push_back(photo.id);
  });
  return ids;
}

std::vector<bridge::ScanRootDto> ReviewState::scanRoots() const {
  std::vector<bridge::ScanRootDto> roots;
  for (const QString& root : scan_.roots)
    roots.push_back({root.toStdString(), scan_.lowerPriorityRoots.contains(root)});
  return roots;
}

void ReviewState::applyRegrouping(const bridge::RegroupResultDto& result) {
  // This refers to the summary that lists_ holds, so it must not be used once setSummary() below
  // has replaced it.
  const bridge::ScanSummaryDto& before = summary();
  bridge::ScanSummaryDto regrouped;
  regrouped.totalPhotos = before.totalPhotos;
  regrouped.decodeErrors = before.decodeErrors;
  regrouped.decodeErrorDetails = before.decodeErrorDetails;
  regrouped.heicCodecMissing = before.heicCodecMissing;
  regrouped.rawSkipped = before.rawSkipped;
  regrouped.previouslyKeptExcluded = before.previouslyKeptExcluded;
  regrouped.dehydratedSkipped = before.dehydratedSkipped;
  regrouped.dehydratedSkippedBytes = before.dehydratedSkippedBytes;
  regrouped.earlierScanMatches = before.earlierScanMatches;
  regrouped.elapsedSeconds = before.elapsedSeconds;
  for (const bridge::GroupDto& group : before.groups) {
    // The members of exact groups were not part of the request, so the reply cannot bring these
    // groups back; they are carried over as they are.
    if (isExactGroup(group)) regrouped.groups.push_back(group);
  }
  regrouped.groups.insert(regrouped.groups.end(), result.groups.begin(), result.groups.end());
  regrouped.screenshots = result.screenshots;
  regrouped.unusable = result.unusable;
  regrouped.ungrouped = result.ungrouped;
  lists_.setSummary(std::make_shared<const bridge::ScanSummaryDto>(std::move(regrouped)));
  // Read back from lists_, because the local summary was moved from. The index must follow the
  // summary now in use.
  photosById_ = summaryPhotosById(lists_.summary());
  changed();
}

}  // namespace tovrin::app
