// Screenshot states of the review: the grouping sheet while a regrouping runs (over a plain
// page); the review screen on every tab with marks and a selection, the pending bar at 0 and
// at n, busy, both dialogs, the grouping sheet over the similar tab, an empty tab, the compact
// header of a window 499 px high and the icon buttons of one 479 px wide.
#include <QLabel>
#include <QVBoxLayout>

#include "screens/review/clear_pending_dialog.h"
#include "screens/review/grouping_sheet.h"
#include "screens/review/review_screen.h"
#include "screens/review/review_state.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "tools/screenshots/silent_review_prompts.h"
#include "utils/detached_task.h"

namespace tovrin::tools {
namespace {

// The fakes and the state, kept as long as the window.
class ShownReview final : public QObject {
 public:
  explicit ShownReview(QObject* parent) : QObject(parent) {}
  testing::FakeAppServices services;
  SilentReviewPrompts prompts;
  std::unique_ptr<app::ReviewState> state;
};

bridge::ScanSummaryDto similarPhotos() {
  bridge::ScanSummaryDto summary;
  std::int64_t id = 1;
  for (std::int64_t g = 1; g <= 12; ++g) {
    bridge::GroupDto group;
    group.id = g;
    group.kind = "similar";
    for (int m = 0; m < 3 + g % 2; ++m) {
      bridge::PhotoDto photo;
      photo.id = id++;
      photo.path = "/home/anna/Pictures/IMG_" + std::to_string(photo.id) + ".jpg";
      photo.isKeeper = m == 0;
      group.photos.push_back(photo);
    }
    summary.groups.push_back(std::move(group));
  }
  return summary;
}

const ScreenshotRegistration kSheetWhileRegrouping(
    QStringLiteral("review_grouping_sheet_regrouping"), [](ScreenshotShot& shot) {
      auto* review = new ShownReview(shot.window);
      review->services.libraryFake.hold.hold();  // the regrouping stays under way
      review->state = std::make_unique<app::ReviewState>(
          similarPhotos(), app::AppSettings{}, app::ReviewScan{.roots = {QStringLiteral("/home/anna/Pictures")}},
          app::ReviewServices::of(review->services), &review->prompts);
      review->state->pickDuplicateSensitivity(0.65);

      auto* page = new QWidget;
      auto* column = new QVBoxLayout(page);
      column->addWidget(new QLabel(review->state->title()));
      column->addStretch();
      auto* navigator = new app::Navigator(page, shot.window);
      auto* layout = new QVBoxLayout(shot.window);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(navigator);
      app::detach(app::openGroupingSheet(page, *review->state));
    });

// ---- The review screen ------------------------------------------------------------------------

bridge::PhotoDto picture(std::int64_t id, const char* folder, std::int64_t size, std::optional<std::string> mark = {}) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = std::string("/home/anna/Pictures/") + folder + "/IMG_" + std::to_string(1000 + id) + ".jpg";
  photo.fileSize = size;
  photo.blurVariance = 400.0;
  photo.timestampUnix = 1717236000 + id * 45;
  photo.userDecision = std::move(mark);
  return photo;
}

bridge::GroupDto pictures(std::int64_t id, std::string kind, std::vector<bridge::PhotoDto> members,
                          bool burst = false) {
  bridge::GroupDto group;
  group.id = id;
  group.kind = std::move(kind);
  group.similarity = group.kind == "similar" ? 0.91 : 1.0;
  group.isBurst = burst;
  members.front().isKeeper = true;
  group.photos = std::move(members);
  return group;
}

// A summer's photos with something in every tab, some marked keep or delete.
bridge::ScanSummaryDto summerPhotos() {
  bridge::ScanSummaryDto summary;
  std::int64_t id = 1;
  const auto next = [&](const char* folder, std::int64_t size, std::optional<std::string> mark = {}) {
    return picture(id++, folder, size, std::move(mark));
  };
  summary.groups.push_back(
      pictures(1, "exact_duplicate", {next("Summer", 4200000, "keep"), next("Backup", 4200000, "delete")}));
  summary.groups.push_back(pictures(2, "exact_duplicate", {next("Summer", 3100000), next("Backup", 3100000)}));
  summary.groups.push_back(pictures(
      3, "similar", {next("Summer", 3900000, "keep"), next("Summer", 3800000, "delete"), next("Summer", 3700000)}));
  summary.groups.push_back(pictures(4, "similar", {next("Hiking", 5100000), next("Hiking", 5000000)}));
  summary.groups.push_back(
      pictures(5, "similar",
               {next("Beach", 2900000), next("Beach", 2950000), next("Beach", 3000000), next("Beach", 2800000)}, true));
  for (int n = 0; n < 3; ++n)
    summary.screenshots.push_back(
        next("Screenshots", 600000, n == 0 ? std::optional<std::string>("delete") : std::nullopt));
  for (int n = 0; n < 2; ++n) {
    bridge::PhotoDto blurred = next("Summer", 2500000);
    blurred.blurVariance = 8.0;
    blurred.isUnusable = true;
    summary.unusable.push_back(blurred);
  }
  for (int n = 0; n < 4; ++n) summary.ungrouped.push_back(next("Summer", 3500000));
  summary.totalPhotos = id - 1;
  return summary;
}

// The fake services of one review screen, a child of the screen: deleted after the screen's
// own destructor has run, and answering what they held back before they go.
class ReviewFakes final : public QObject {
 public:
  ~ReviewFakes() override { services.libraryFake.hold.release(); }
  testing::FakeAppServices services;
};

// The review screen over fake services, pushed over a home page, filling the window.
app::ReviewScreen* showReview(ScreenshotShot& shot, bridge::ScanSummaryDto summary, app::AppSettings settings = {}) {
  auto* fakes = new ReviewFakes;
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* navigator = new app::Navigator(new QWidget);
  fill->addWidget(navigator);
  auto* screen = new app::ReviewScreen(fakes->services, std::move(summary), std::move(settings),
                                       app::ReviewScan{.roots = {QStringLiteral("/home/anna/Pictures/Summer")}});
  fakes->setParent(screen);
  app::detach(navigator->push<bool>(screen));
  return screen;
}

app::ReviewScreen* showReviewOn(ScreenshotShot& shot, app::ReviewTabKind kind, bool withBursts = false) {
  app::AppSettings settings;
  settings.splitBurstsTab = withBursts;
  app::ReviewScreen* screen = showReview(shot, summerPhotos(), settings);
  if (const app::ReviewTab* tab = screen->state().lists().tab(kind)) screen->state().selectTab(tab->tabIndex);
  return screen;
}

// Two photos of the tab selected: the batch bar stands in place of the pending bar.
void selectTwo(app::ReviewState& state, app::ReviewTabKind kind) {
  const app::ReviewTab* tab = state.lists().tab(kind);
  std::vector<bridge::PhotoDto> photos = tab->flatPhotos;
  for (const bridge::GroupDto& group : tab->groups)
    photos.insert(photos.end(), group.photos.begin(), group.photos.end());
  for (std::size_t n = 0; n < std::min<std::size_t>(2, photos.size()); ++n) state.toggleSelected(photos[n], true);
}

struct TabState {
  const char* name;
  app::ReviewTabKind kind;
};

const TabState kTabStates[] = {
    {"review_tab_exact", app::ReviewTabKind::exactDuplicates},
    {"review_tab_similar", app::ReviewTabKind::similar},
    {"review_tab_bursts", app::ReviewTabKind::bursts},
    {"review_tab_screenshots", app::ReviewTabKind::screenshots},
    {"review_tab_low_quality", app::ReviewTabKind::lowQuality},
    {"review_tab_everything_else", app::ReviewTabKind::everythingElse},
};

const std::vector<ScreenshotRegistration> kTabsWithSelection = [] {
  std::vector<ScreenshotRegistration> registered;
  for (const TabState& tab : kTabStates) {
    registered.emplace_back(QString::fromLatin1(tab.name), [kind = tab.kind](ScreenshotShot& shot) {
      app::ReviewScreen* screen = showReviewOn(shot, kind, kind == app::ReviewTabKind::bursts);
      selectTwo(screen->state(), kind);
    });
  }
  return registered;
}();

const ScreenshotRegistration kPendingNone(QStringLiteral("review_pending_none"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary = summerPhotos();
  for (bridge::GroupDto& group : summary.groups) {
    for (bridge::PhotoDto& photo : group.photos) photo.userDecision.reset();
  }
  for (bridge::PhotoDto& photo : summary.screenshots) photo.userDecision.reset();
  showReview(shot, summary);
});

const ScreenshotRegistration kPendingSome(QStringLiteral("review_pending_some"), [](ScreenshotShot& shot) {
  showReviewOn(shot, app::ReviewTabKind::similar);
});

const ScreenshotRegistration kBusy(QStringLiteral("review_busy"), [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::exactDuplicates);
  auto& fakes = static_cast<testing::FakeAppServices&>(screen->services());
  fakes.libraryFake.hold.hold();  // the mark stays in flight
  const app::ReviewTab* exact = screen->state().lists().tab(app::ReviewTabKind::exactDuplicates);
  app::detach(screen->state().setDecision(exact->groups.back().photos.back(), app::PhotoAction::delete_));
});

const ScreenshotRegistration kAcceptAllDialog(QStringLiteral("review_accept_all_dialog"), [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::similar);
  app::detach(screen->state().acceptAllSuggestions());
});

const ScreenshotRegistration kClearDialog(QStringLiteral("review_clear_pending_dialog"), [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::similar);
  app::detach(app::confirmClearPendingDeletes(screen, screen->state().pendingDeleteCount()));
});

const ScreenshotRegistration kGroupingSheetOverReview(QStringLiteral("review_grouping_sheet"),
                                                      [](ScreenshotShot& shot) {
                                                        app::ReviewScreen* screen =
                                                            showReviewOn(shot, app::ReviewTabKind::similar);
                                                        app::detach(app::openGroupingSheet(screen, screen->state()));
                                                      });

const ScreenshotRegistration kEmptyTab(QStringLiteral("review_empty_tab"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary = summerPhotos();
  summary.screenshots.clear();
  app::ReviewScreen* screen = showReview(shot, summary);
  screen->state().selectTab(screen->state().lists().tab(app::ReviewTabKind::screenshots)->tabIndex);
});

const ScreenshotRegistration kCompactHeader(QStringLiteral("review_compact_header"),
                                            {QSize(1024, 499), QSize(640, 499)}, [](ScreenshotShot& shot) {
                                              showReviewOn(shot, app::ReviewTabKind::similar);
                                            });

const ScreenshotRegistration kNarrow(QStringLiteral("review_narrow"), {QSize(479, 800)}, [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::similar);
  selectTwo(screen->state(), app::ReviewTabKind::similar);
});

const ScreenshotRegistration kNarrowPending(QStringLiteral("review_narrow_pending"), {QSize(479, 800)},
                                            [](ScreenshotShot& shot) {
                                              showReviewOn(shot, app::ReviewTabKind::screenshots);
                                            });

}  // namespace
}  // namespace tovrin::tools
