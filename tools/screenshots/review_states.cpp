// Screenshot state of the review's grouping sheet while a regrouping runs: the sheet over a
// page, on a custom sensitivity, its strip running because the library holds its answer.
#include <QLabel>
#include <QVBoxLayout>

#include "screens/review/grouping_sheet.h"
#include "screens/review/review_state.h"
#include "shell/detached_task.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "tools/screenshots/silent_review_prompts.h"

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

const ScreenshotRegistration kSheetWhileRegrouping(QStringLiteral("review_grouping_sheet_regrouping"),
                                                   [](ScreenshotShot& shot) {
  auto* review = new ShownReview(shot.window);
  review->services.libraryFake.hold.hold();  // the regrouping stays under way
  review->state = std::make_unique<app::ReviewState>(similarPhotos(), app::AppSettings{}, app::ReviewScan{.roots = {QStringLiteral("/home/anna/Pictures")}},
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

}  // namespace
}  // namespace tovrin::tools
