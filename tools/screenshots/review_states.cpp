// Screenshot states of the review: the grouping sheet while a regrouping runs (over a plain
// page); the review screen, over photos drawn for it and decoded before the grab, on every tab
// with marks and a selection, the pending bar at 0 and at n, busy, both dialogs, the grouping
// sheet over the similar tab, an empty tab, the compact header of a window 499 px high and the
// icon buttons of one 479 px wide.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "screens/review/clear_pending_dialog.h"
#include "screens/review/grouping_sheet.h"
#include "screens/review/review_screen.h"
#include "screens/review/review_state.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/drawn_photos.h"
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
  // Declared last and so destroyed first: it is built on the services and holds a pointer to the
  // prompts, which must both outlive it.
  std::unique_ptr<app::ReviewState> state;
};

// Twelve groups, four photos in the odd ones and three in the even ones: group 1 has ids 1 to 4,
// group 2 has 5 to 7, and the last id is 42. The first of each group is its keeper. The paths name
// no drawn files, as this state shows only a plain page behind the sheet.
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

// The order matters: the hold comes first, then the state, then the new sensitivity whose
// regrouping runs into the hold, and the sheet last, so that it opens while the work is under way.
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

// A photo of the summer drawn under the renderer's home ("~/Pictures/<folder>/IMG_1xxx.jpg").
bridge::PhotoDto picture(std::int64_t id, const char* folder, std::int64_t size, const PhotoLook& look,
                         std::optional<std::string> mark = {}) {
  // Id 1 becomes IMG_1001.jpg. An empty mark leaves the photo undecided; the marks used below are
  // "keep" and "delete".
  bridge::PhotoDto photo;
  photo.id = id;
  const QString name = QStringLiteral("IMG_%1.jpg").arg(1000 + id);
  // The file is written while the summary is being built. Every summerPhotos() call numbers from 1
  // again and draws the same looks in the same order, so a path gets the same picture in each
  // state. That matters because the process caches decoded images by path.
  photo.path =
      drawPhoto(homeFolder(QStringLiteral("Pictures/") + QLatin1String(folder)).filePath(name), look).toStdString();
  photo.fileSize = size;
  // The blur value and the unusable flag both follow the drawn look, so a photo that looks blurred
  // is also listed as one.
  photo.blurVariance = look.blurred ? 8.0 : 400.0;
  photo.isUnusable = look.blurred;
  photo.timestampUnix = 1717236000 + id * 45;
  photo.userDecision = std::move(mark);
  return photo;
}

// Takes over the members and makes the first one the keeper. The list must not be empty, since
// front() needs an element.
bridge::GroupDto pictures(std::int64_t id, std::string kind, std::vector<bridge::PhotoDto> members,
                          bool burst = false) {
  bridge::GroupDto group;
  group.id = id;
  group.kind = std::move(kind);
  // Reads group.kind, because the parameter has been moved from by now.
  group.similarity = group.kind == "similar" ? 0.91 : 1.0;
  group.isBurst = burst;
  members.front().isKeeper = true;
  group.photos = std::move(members);
  return group;
}

// A summer's photos with something in every tab, some marked keep or delete; each group shows
// a subject of its own, exact copies the same picture, similar shots one scene a moment apart.
bridge::ScanSummaryDto summerPhotos() {
  bridge::ScanSummaryDto summary;
  std::int64_t id = 1;
  // Hands out consecutive ids across all lists. The calls below stand inside braces, which C++
  // evaluates from left to right, so ids follow the written order; as plain function arguments
  // their order would be unspecified.
  const auto next = [&](const char* folder, std::int64_t size, const PhotoLook& look,
                        std::optional<std::string> mark = {}) {
    return picture(id++, folder, size, look, std::move(mark));
  };
  const PhotoLook harbour{PhotoSubject::city, 3};
  const PhotoLook garden{PhotoSubject::flowers, 5};
  summary.groups.push_back(pictures(
      1, "exact_duplicate", {next("Summer", 4200000, harbour, "keep"), next("Backup", 4200000, harbour, "delete")}));
  summary.groups.push_back(
      pictures(2, "exact_duplicate", {next("Summer", 3100000, garden), next("Backup", 3100000, garden)}));
  // Same subject and variant with another take: a moment later in the same scene. Exact copies
  // reuse one whole look instead.
  const auto shots = [](PhotoSubject subject, int variant, int take) { return PhotoLook{subject, variant, take}; };
  summary.groups.push_back(pictures(3, "similar",
                                    {next("Summer", 3900000, shots(PhotoSubject::portrait, 2, 0), "keep"),
                                     next("Summer", 3800000, shots(PhotoSubject::portrait, 2, 1), "delete"),
                                     next("Summer", 3700000, shots(PhotoSubject::portrait, 2, 2))}));
  summary.groups.push_back(pictures(4, "similar",
                                    {next("Hiking", 5100000, shots(PhotoSubject::hills, 1, 0)),
                                     next("Hiking", 5000000, shots(PhotoSubject::hills, 1, 2))}));
  std::vector<bridge::PhotoDto> burst;
  for (int take = 0; take < 4; ++take)
    burst.push_back(next("Beach", 2900000 + take * 50000, shots(PhotoSubject::beach, 4, take)));
  // The only group flagged as a burst; its four takes have ids 10 to 13 and sizes from 2,900,000
  // to 3,050,000 bytes.
  summary.groups.push_back(pictures(5, "similar", std::move(burst), true));
  for (int n = 0; n < 3; ++n) {
    summary.screenshots.push_back(next("Screenshots", 600000, PhotoLook{PhotoSubject::screenshot, n},
                                       n == 0 ? std::optional<std::string>("delete") : std::nullopt));
    summary.screenshots.back().isScreenshot = true;
  }
  // The last value of the look is the blur, from which picture() sets the unusable flag.
  for (int n = 0; n < 2; ++n)
    summary.unusable.push_back(next("Summer", 2500000, PhotoLook{PhotoSubject::hills, 6 + n, 0, true}));
  const PhotoSubject others[] = {PhotoSubject::beach, PhotoSubject::city, PhotoSubject::flowers,
                                 PhotoSubject::portrait};
  // Variants 8 to 11 are used in no group above, so none of these photos repeats a grouped scene.
  for (int n = 0; n < 4; ++n) summary.ungrouped.push_back(next("Summer", 3500000, PhotoLook{others[n], 8 + n}));
  // The counter stands one past the last id: 4 exact copies, 9 similar shots, 3 screenshots, 2
  // blurred and 4 others leave it at 23, so the total is 22.
  summary.totalPhotos = id - 1;
  return summary;
}

// The fake services of one review screen, a child of the screen: deleted after the screen's
// own destructor has run, and answering what they held back before they go.
class ReviewFakes final : public QObject {
 public:
  // A destructor's body runs before the members go, so whatever the release resumes still finds
  // the fakes alive.
  ~ReviewFakes() override { services.libraryFake.hold.release(); }
  testing::FakeAppServices services;
};

// The review screen over fake services, pushed over a home page, filling the window.
app::ReviewScreen* showReview(ScreenshotShot& shot, bridge::ScanSummaryDto summary, app::AppSettings settings = {}) {
  // Created without a parent because the screen that will own it needs the services in its
  // constructor; setParent() below hands it over.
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

// Shows the window and waits until the grids decoded the photos in view: the grab never
// depends on how fast they decode.
void settleReview(ScreenshotShot& shot) {
  shot.window->show();
  // Lets the shown grids lay themselves out and request their images before the wait starts.
  QApplication::processEvents();
  waitForGridImages();
}

// The tab's index is looked up by kind, as the lists decide where a tab stands. If the kind has no
// tab, the screen stays on the one it opened with. The tab is chosen before settling, so the wait
// covers the photos of that tab.
app::ReviewScreen* showReviewOn(ScreenshotShot& shot, app::ReviewTabKind kind, bool withBursts = false) {
  app::AppSettings settings;
  settings.splitBurstsTab = withBursts;
  app::ReviewScreen* screen = showReview(shot, summerPhotos(), settings);
  if (const app::ReviewTab* tab = screen->state().lists().tab(kind)) screen->state().selectTab(tab->tabIndex);
  settleReview(shot);
  return screen;
}

// Two photos of the tab selected: the batch bar stands in place of the pending bar.
void selectTwo(app::ReviewState& state, app::ReviewTabKind kind) {
  // The kind must have a tab here. Its flat photos come first, then those of its groups, all
  // copied so that the loop does not read the lists while toggling changes the state. A tab with
  // fewer than two photos gets just what it has selected.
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

// The name is both the argument that picks the state and the start of its PNG file name, so it has
// to stay unique.
const TabState kTabStates[] = {
    {"review_tab_exact", app::ReviewTabKind::exactDuplicates},
    {"review_tab_similar", app::ReviewTabKind::similar},
    {"review_tab_bursts", app::ReviewTabKind::bursts},
    {"review_tab_screenshots", app::ReviewTabKind::screenshots},
    {"review_tab_low_quality", app::ReviewTabKind::lowQuality},
    {"review_tab_everything_else", app::ReviewTabKind::everythingElse},
};

// Runs during static initialisation, so the states are registered before main() asks for them. The
// kind is copied into each function, which is called long after the loop has ended. Only the
// bursts state splits the bursts into a tab of their own.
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

// Clears the groups and the screenshots, the only lists in which summerPhotos() sets marks. A mark
// added to another list there must be cleared here too, or the pending count would no longer be 0.
const ScreenshotRegistration kPendingNone(QStringLiteral("review_pending_none"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary = summerPhotos();
  for (bridge::GroupDto& group : summary.groups) {
    for (bridge::PhotoDto& photo : group.photos) photo.userDecision.reset();
  }
  for (bridge::PhotoDto& photo : summary.screenshots) photo.userDecision.reset();
  showReview(shot, summary);
  settleReview(shot);
});

// The summary brings three delete marks of its own: ids 2, 6 and 14.
const ScreenshotRegistration kPendingSome(QStringLiteral("review_pending_some"), [](ScreenshotShot& shot) {
  showReviewOn(shot, app::ReviewTabKind::similar);
});

// The hold is set only once the screen has settled, so it catches the mark and not the loading
// before it. The cast is valid because showReview() built the screen on these fakes. The held call
// is let go when ReviewFakes is destroyed.
const ScreenshotRegistration kBusy(QStringLiteral("review_busy"), [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::exactDuplicates);
  auto& fakes = static_cast<testing::FakeAppServices&>(screen->services());
  fakes.libraryFake.hold.hold();  // the mark stays in flight
  const app::ReviewTab* exact = screen->state().lists().tab(app::ReviewTabKind::exactDuplicates);
  app::detach(screen->state().setDecision(exact->groups.back().photos.back(), app::PhotoAction::delete_));
});

const ScreenshotRegistration kAcceptAllDialog(QStringLiteral("review_accept_all_dialog"), [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::similar);
  // The task waits for an answer that nobody gives here, so it is detached and the dialog stays
  // open for the grab.
  app::detach(screen->state().acceptAllSuggestions());
});

// Opens the dialog directly, with the count taken from the state so that its text agrees with the
// marks behind it.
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

// Uses showReview() because showReviewOn() always builds the full summary. The lookup is not
// checked for null: it counts on the screenshots tab being listed even without photos.
const ScreenshotRegistration kEmptyTab(QStringLiteral("review_empty_tab"), [](ScreenshotShot& shot) {
  bridge::ScanSummaryDto summary = summerPhotos();
  summary.screenshots.clear();
  app::ReviewScreen* screen = showReview(shot, summary);
  screen->state().selectTab(screen->state().lists().tab(app::ReviewTabKind::screenshots)->tabIndex);
  settleReview(shot);
});

// Two widths at one height; the size is part of the file name, so neither picture overwrites the
// other.
const ScreenshotRegistration kCompactHeader(QStringLiteral("review_compact_header"),
                                            {QSize(1024, 499), QSize(640, 499)}, [](ScreenshotShot& shot) {
                                              showReviewOn(shot, app::ReviewTabKind::similar);
                                            });

// The selection brings up the batch bar at this width.
const ScreenshotRegistration kNarrow(QStringLiteral("review_narrow"), {QSize(479, 800)}, [](ScreenshotShot& shot) {
  app::ReviewScreen* screen = showReviewOn(shot, app::ReviewTabKind::similar);
  selectTwo(screen->state(), app::ReviewTabKind::similar);
});

// Without a selection the pending bar shows instead, on the tab whose first photo is marked
// delete.
const ScreenshotRegistration kNarrowPending(QStringLiteral("review_narrow_pending"), {QSize(479, 800)},
                                            [](ScreenshotShot& shot) {
                                              showReviewOn(shot, app::ReviewTabKind::screenshots);
                                            });

}  // namespace
}  // namespace tovrin::tools
