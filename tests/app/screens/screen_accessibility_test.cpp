// Walks the accessibility tree (QAccessible, in-process) of every state the screenshot
// renderer draws and finds there each control an assistive tool locates by its identifier,
// with a role and a name: the widgets' own and the controls the review's grids, tab bar and
// overlays expose without a widget of their own; and in every state, that no focusable
// control lacks a name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "tools/screenshots/screenshot_registry.h"
#include "tools/screenshots/screenshot_stage.h"
#include "utils/accessible_identifier.h"

namespace tovrin::app {
namespace {

using tools::ScreenshotState;

// What a walk found under one identifier: whether some node carrying it had a role and a name.
struct Found {
  bool named = false;
};

// A state built into a window of its own by the renderer's stage, at its first size, in
// English and the light theme.
class BuiltState {
 public:
  explicit BuiltState(const ScreenshotState& state) {
    tools::stageScreenshot(
        state, {nullptr, QStringLiteral("light"), QStringLiteral("en"), tools::screenshotSizes(state).first()},
        window_);
  }
  QWidget& window() { return window_; }

 private:
  QWidget window_;
};

// Every identifier under `node` that is shown, with whether it came with a role and a name.
void walk(QAccessibleInterface* node, QHash<QString, Found>& found, QSet<QAccessibleInterface*>& seen) {
  if (!node || !node->isValid() || seen.contains(node) || node->state().invisible) return;
  seen.insert(node);
  const QString identifier = accessibleIdentifier(*node);
  if (!identifier.isEmpty()) {
    const bool named = node->role() != QAccessible::NoRole && !node->text(QAccessible::Name).trimmed().isEmpty();
    found[identifier].named |= named;
  }
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), found, seen);
}

QHash<QString, Found> identifiersOf(QWidget& window) {
  QHash<QString, Found> found;
  QSet<QAccessibleInterface*> seen;
  walk(QAccessible::queryAccessibleInterface(&window), found, seen);
  return found;
}

const ScreenshotState* stateNamed(const QString& name) {
  for (const ScreenshotState& state : tools::screenshotStates()) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

struct Case {
  const char* state;
  QStringList identifiers;
};

// The review screen's bar and tabs, shown on every tab.
const QStringList kReviewHeader{
    "review.title",       "nav.settings",           "review.acceptAll",      "review.tab.exact",
    "review.tab.similar", "review.tab.screenshots", "review.tab.lowQuality", "review.tab.everythingElse"};
const QStringList kSelectionBar{"review.selectionClear", "review.selectionDelete", "review.selectionKeep"};
const QStringList kPendingBar{"review.clearPending", "review.reviewAndCommit"};
const QStringList kGroupHeader{"review.sort", "review.sortDirection"};
// A photo card of a group, and one of a flat tab (no keep-only-this there).
const QStringList kGroupCard{"photoCard.card",   "photoCard.open",     "photoCard.keep",
                             "photoCard.delete", "photoCard.keepOnly", "review.acceptSuggestedKeeper"};
const QStringList kFlatCard{"photoCard.card", "photoCard.open", "photoCard.keep", "photoCard.delete"};
const QStringList kExactGroup{"review.exactPreview", "review.exactRow",    "photoCard.keep",
                              "photoCard.delete",    "photoCard.keepOnly", "review.acceptSuggestedKeeper"};
const QStringList kHome{"nav.settings", "scan.photoLibrary", "home.scanFoldersLink", "scan.welcomeReplay"};
const QStringList kSwipe{"swipe.close", "swipe.delete", "swipe.keep", "swipe.photoDetails"};
const QStringList kTrash{"trash.empty", "trash.openPhotos", "trash.openSystemTrash", "trash.restore"};
const QStringList kSummary{"nav.settings", "summary.reviewPhotos", "summary.savingsInfo", "summary.donutCentre"};
const QStringList kScopeRows{"scope.last30Days", "scope.thisYear",   "scope.lastYear",
                             "scope.pickYear",   "scope.everything", "scope.scanOnDevice"};

QStringList operator+(QStringList a, const char* b) { return a << QString::fromLatin1(b); }

const std::vector<Case>& cases() {
  static const std::vector<Case> table{
      // The coach-mark tour's tips over a page.
      {"coach_mark_below", {"coachMark.gotIt"}},
      {"coach_mark_above", {"coachMark.gotIt"}},
      {"coach_mark_narrow_window", {"coachMark.gotIt"}},
      // The commit screen and its dialogs.
      {"commit_screen_notes", {"commit.commit", "commit.skipCopy"}},
      {"commit_screen_busy", {"commit.commit", "commit.skipCopy"}},
      {"commit_dialog_no_room", {"offDrive.noRoom", "offDrive.noRoom.cancel", "offDrive.noRoom.delete"}},
      {"commit_dialog_step1", {"offDrive.step1", "offDrive.step1.cancel", "offDrive.step1.continue"}},
      {"commit_dialog_final",
       {"offDrive.step2", "offDrive.step2.understand", "offDrive.step2.cancel", "offDrive.step2.delete"}},
      {"commit_dialog_skip_copy", {"offDrive.skipCopy", "offDrive.skipCopy.cancel", "offDrive.skipCopy.continue"}},
      // Home.
      {"home_first_launch", kHome},
      {"home_recent_folders", kHome},
      {"home_folders", kHome + "home.scanFolders"},
      {"home_tips", kHome},
      {"home_permission_card", kHome + "permission.openSettings"},
      {"home_error", kHome + "home.error"},
      {"home_scanning_scanning", {"nav.settings", "scan.welcomeReplay"}},
      {"home_cancel_dialog", {"scan.cancelConfirm"}},
      {"first_window", kHome + "nav.trash" + "home.dates"},
      // The library's scope and dates.
      {"library_scope_cloud", kScopeRows + "scope.scanSelected"},
      {"library_scope_no_cloud", kScopeRows},
      {"library_year_list", {"scope.year.2024", "scope.scanYear"}},
      {"library_dates_dialog_2019",
       {"home.dates", "dates.last30Days", "dates.thisYear", "dates.lastYear", "dates.pickYear", "dates.everything"}},
      {"library_privacy_intro", {"permission.privacyContinue"}},
      {"library_restricted", {"home.dates", "home.error"}},
      // The review's grids on their own.
      {"photo_details_sheet_exif", {"photoDetails.sheet"}},
      {"photo_details_sheet_no_exif", {"photoDetails.sheet"}},
      {"review_cards_marks", kGroupCard + "photoCard.checkbox"},
      {"review_cards_mixed_ratios", kGroupCard},
      {"review_cards_exact_wide", kExactGroup},
      {"review_cards_exact_stacked", kExactGroup},
      {"review_cards_flat_short", kFlatCard + "review.everythingElseHeader"},
      {"review_grouping_sheet_regrouping", {"review.groupingDone"}},
      // The review screen.
      {"review_tab_exact", kReviewHeader + kSelectionBar + kGroupHeader + kExactGroup},
      {"review_tab_similar",
       kReviewHeader + kSelectionBar + kGroupHeader + kGroupCard + "photoCard.checkbox" + "review.grouping"},
      {"review_tab_bursts",
       kReviewHeader + kSelectionBar + kGroupHeader + kGroupCard + "photoCard.checkbox" + "review.tab.bursts"},
      {"review_tab_screenshots", kReviewHeader + kSelectionBar + kFlatCard + "photoCard.checkbox"},
      {"review_tab_low_quality", kReviewHeader + kSelectionBar + kFlatCard + "photoCard.checkbox"},
      {"review_tab_everything_else",
       kReviewHeader + kSelectionBar + kFlatCard + "photoCard.checkbox" + "review.everythingElseHeader"},
      {"review_pending_none", kReviewHeader + kPendingBar + kGroupHeader + kExactGroup},
      {"review_pending_some", kReviewHeader + kPendingBar + kGroupHeader + kGroupCard + "review.grouping"},
      {"review_busy", kReviewHeader + kPendingBar + kExactGroup},
      {"review_accept_all_dialog",
       kReviewHeader + "review.acceptAllDialog" + "review.acceptAllDialog.thisTab" + "review.acceptAllDialog.cancel"},
      {"review_clear_pending_dialog", kReviewHeader + "review.clearPendingDialog" +
                                          "review.clearPendingDialog.confirm" + "review.clearPendingDialog.cancel"},
      {"review_grouping_sheet", kReviewHeader + "review.groupingSheet" + "review.groupingDone"},
      {"review_empty_tab", kReviewHeader + kPendingBar},
      {"review_compact_header", kReviewHeader + kPendingBar + kGroupCard},
      {"review_narrow", kReviewHeader + kSelectionBar + kGroupCard + "photoCard.checkbox"},
      {"review_narrow_pending", kReviewHeader + kPendingBar + kFlatCard},
      // Settings, about and the prompts.
      {"settings_top",
       {"settings.section.sensitivity", "settings.section.appearance", "settings.section.dataPrivacy",
        "settings.appearance", "settings.appearance.light", "settings.appearance.dark", "settings.appearance.system"}},
      {"settings_reset_all_dialog", {"settings.resetAllDialog"}},
      {"settings_reset_kept_dialog", {"settings.resetKeptDialog"}},
      {"about_direct_download", {"about.shareApp"}},
      {"about_store_build", {"about.shareApp", "about.rateApp"}},
      {"share_prompt_banner", {"sharePrompt.banner", "sharePrompt.share", "sharePrompt.later", "sharePrompt.never"}},
      {"tidy_reminder_offer", {"tidyReminderOffer.dialog", "tidyReminderOffer.accept", "tidyReminderOffer.notNow"}},
      {"diagnostics_offer_unclean", {"diagnosticsPrompt.dialog", "diagnosticsPrompt.send"}},
      // Summary.
      {"summary_full", kSummary + "summary.usageNoticeOk" + "summary.usageNoticeTurnOff" + "summary.showKeptPhotos"},
      {"summary_empty_scan", {"nav.settings"}},  // no review, no chart of nothing
      {"summary_library_banner", kSummary + "summary.chooseMore"},
      // The swipe review.
      {"swipe_grouped_wide",
       kSwipe + "swipe.keepOnlyThis" + "swipe.previousGroup" + "swipe.nextGroup" + "swipe.frame.3"},
      {"swipe_flat", kSwipe + "swipe.frame.0"},
      {"swipe_done",
       {"swipe.doneKeptChip", "swipe.donePendingDeleteChip", "swipe.doneContinue", "swipe.doneBackToReview"}},
      // Trash and its dialogs.
      {"trash_entries", kTrash},
      {"trash_dialog_drive_missing", kTrash + "trash.driveMissing" + "trash.drive.cancel" + "trash.restoreToFolder"},
      {"trash_dialog_empty", kTrash + "trash.confirmEmpty"},
      // The shell's own dialog over a page.
      {"dialog", {"trash.emptyDialog.cancel", "trash.emptyDialog.confirm"}},
  };
  return table;
}

// The state's name in gtest's messages.
void PrintTo(const Case& value, std::ostream* out) { *out << value.state; }

class ScreenAccessibilityTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenAccessibilityTest, FindsEachIdentifierWithRoleAndName) {
  const Case& expected = GetParam();
  const ScreenshotState* state = stateNamed(QString::fromLatin1(expected.state));
  ASSERT_NE(state, nullptr) << "no state " << expected.state;
  auto built = std::make_unique<BuiltState>(*state);
  const QHash<QString, Found> found = identifiersOf(built->window());
  QStringList missing;
  QStringList unnamed;
  for (const QString& identifier : expected.identifiers) {
    const auto at = found.constFind(identifier);
    if (at == found.cend()) {
      missing << identifier;
    } else if (!at->named) {
      unnamed << identifier;
    }
  }
  EXPECT_TRUE(missing.isEmpty()) << "not in the tree: " << missing.join(", ").toStdString();
  EXPECT_TRUE(unnamed.isEmpty()) << "without a role and a name: " << unnamed.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(States, ScreenAccessibilityTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.state); });

// Focusable controls shown under `node` that have no name for an assistive tool to say, each
// as its identifier (else its class) and role.
void collectNameless(QAccessibleInterface* node, QStringList& nameless, QSet<QAccessibleInterface*>& seen) {
  if (!node || !node->isValid() || seen.contains(node) || node->state().invisible) return;
  seen.insert(node);
  const QString identifier = accessibleIdentifier(*node);
  if (node->state().focusable && node->text(QAccessible::Name).trimmed().isEmpty()) {
    QString what = identifier;
    if (what.isEmpty() && node->object() != nullptr)
      what = QString::fromLatin1(node->object()->metaObject()->className());
    nameless << QStringLiteral("%1 (role %2)").arg(what).arg(static_cast<int>(node->role()));
  }
  for (int i = 0; i < node->childCount(); ++i) collectNameless(node->child(i), nameless, seen);
}

// Every other state is walked too: a tree that cannot be walked (a dangling child, a loop)
// fails here, and so does a focusable control without a name.
TEST(ScreenAccessibilityWalk, EveryStateHasATreeToWalk) {
  for (const ScreenshotState& state : tools::screenshotStates()) {
    auto built = std::make_unique<BuiltState>(state);
    const QHash<QString, Found> found = identifiersOf(built->window());
    SCOPED_TRACE(state.name.toStdString());
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&built->window());
    ASSERT_NE(root, nullptr);
    QStringList nameless;
    QSet<QAccessibleInterface*> seen;
    collectNameless(root, nameless, seen);
    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << "focusable without a name: " << nameless.join(", ").toStdString();
  }
}

}  // namespace
}  // namespace tovrin::app
