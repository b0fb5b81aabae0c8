// Screenshot states of committing: the commit screen, its rows' pictures drawn for it and
// decoded before the grab, with its synced and off-drive notes, the same while a commit runs
// (busy), after its last row left (empty), and each consent dialog of the off-drive chains.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>

#include "screens/commit/commit_review_screen.h"
#include "screens/commit/pending_delete_model.h"
#include "services/deletion/commit_categories.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/drawn_photos.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/detached_task.h"
#include "widgets/permanent_delete_dialogs.h"

namespace tovrin::tools {
namespace {

// The review's side of the screen: the first photos under a similar group, the rest under
// screenshots, headed as the review heads them in the shot's language; a commit that never ends.
class HeldActions final : public app::CommitActions {
 public:
  QString categoryLabel(const bridge::PhotoDto& photo) const override {
    return app::CommitCategories::label(photo.id <= 3 ? app::CommitCategory::similarGroup
                                                      : app::CommitCategory::screenshots);
  }
  QCoro::Task<> remove(bridge::PhotoDto) override { co_return; }
  QCoro::Task<app::CommitResult> commit(std::vector<bridge::PhotoDto>,
                                        std::optional<app::PermanentDeleteConsent>) override {
    co_await hold.passage();
    co_return app::CommitResult();
  }
  QCoro::Task<> undo(app::CommittedBatch) override { co_return; }
  QCoro::Task<> finalize(app::CommittedBatch) override { co_return; }
  testing::AnswerHold hold;
};

// The fakes, kept as long as the window.
class ShownCommit final : public QObject {
 public:
  explicit ShownCommit(QObject* parent) : QObject(parent) { actions->hold.hold(); }
  testing::FakeAppServices services;
  std::shared_ptr<HeldActions> actions = std::make_shared<HeldActions>();
};

// A queued photo whose thumbnail, drawn under the renderer's home, shows `look`: the rows
// read the thumbnail, so the photo's own path may name a place that does not exist here.
bridge::PhotoDto photoAt(std::int64_t id, const std::string& path, std::int64_t size, const PhotoLook& look) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = path;
  photo.fileSize = size;
  const QString thumbnail = homeFolder(QStringLiteral("Thumbnails")).filePath(QStringLiteral("%1.jpg").arg(id));
  photo.thumbnailPath = drawPhoto(thumbnail, look, {160, 120}).toStdString();
  return photo;
}

// Three shots of one portrait (the similar group), then a street and a screenshot.
std::vector<bridge::PhotoDto> queue() {
  return {photoAt(1, "/home/anna/Dropbox/Camera Uploads/IMG_2041.jpg", 3'400'000, {PhotoSubject::portrait, 2, 1}),
          photoAt(2, "/home/anna/Pictures/IMG_2042.jpg", 3'100'000, {PhotoSubject::portrait, 2, 2}),
          photoAt(3, "/media/Holiday Drive/DCIM/DSC_0193.JPG", 8'200'000, {PhotoSubject::portrait, 2, 3}),
          photoAt(4, "/media/Holiday Drive/DCIM/DSC_0194.JPG", 8'300'000, {PhotoSubject::city, 3}),
          photoAt(5, "/home/anna/Pictures/Screenshot from 2024-05-02 10-14-55.png", 420'000,
                  {PhotoSubject::screenshot, 1})};
}

// Shows the window and waits until every row has its name and its picture (or its broken
// one): the grab never depends on how fast they arrive.
void settleRows(ScreenshotShot& shot, app::CommitReviewScreen* screen) {
  shot.window->show();
  auto* rows = screen->findChild<QAbstractItemView*>(QStringLiteral("commit.rows"));
  if (rows == nullptr || rows->model() == nullptr) return;
  QAbstractItemModel* model = rows->model();
  waitUntilShown([model] {
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      if (index.data(app::PendingDeleteModel::isHeadingRole).toBool()) continue;
      if (index.data(Qt::DisplayRole).toString().isEmpty()) return false;
      if (index.data(app::PendingDeleteModel::thumbnailRole).value<QImage>().isNull() &&
          !index.data(app::PendingDeleteModel::thumbnailFailedRole).toBool())
        return false;
    }
    return true;
  });
}

app::Navigator* navigatorIn(QWidget* window, QWidget* root) {
  auto* navigator = new app::Navigator(root, window);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(navigator);
  return navigator;
}

app::CommitReviewScreen* showScreen(ScreenshotShot& shot, std::vector<bridge::PhotoDto> photos) {
  auto* shown = new ShownCommit(shot.window);
  shown->services.commitFake.freeBytes = qint64{500} * 1'073'741'824;
  auto* navigator = navigatorIn(shot.window, new QWidget);
  auto* screen = new app::CommitReviewScreen(shown->services, std::move(photos), shown->actions,
                                             std::make_shared<app::NotShownCommitDialogs>(),
                                             std::make_shared<app::NotShownAfterCommitPrompts>());
  app::detach(navigator->push<bool>(screen));
  return screen;
}

const ScreenshotRegistration kWithNotes(QStringLiteral("commit_screen_notes"),
                                        [](ScreenshotShot& shot) { settleRows(shot, showScreen(shot, queue())); });

const ScreenshotRegistration kBusy(QStringLiteral("commit_screen_busy"), [](ScreenshotShot& shot) {
  app::CommitReviewScreen* screen = showScreen(shot, queue());
  settleRows(shot, screen);
  app::detach(screen->commit());
});

const ScreenshotRegistration kCommitEmpty(QStringLiteral("commit_screen_empty"),
                                    [](ScreenshotShot& shot) { showScreen(shot, {}); });

// One dialog of a chain over a page; the steps before it confirmed by their buttons.
void showDialogStep(ScreenshotShot& shot, bool skipCopy, const QStringList& confirmedSteps, bool understood) {
  auto* page = new QWidget;
  auto* navigator = navigatorIn(shot.window, page);
  app::OffDriveSpacePlan plan;
  for (const bridge::PhotoDto& photo : queue()) {
    if (!photo.path.starts_with("/media/")) continue;
    plan.photos.append(photo);
    plan.mountPoints.insert(photo.id, QStringLiteral("/media/Holiday Drive"));
  }
  plan.freeBytes = 2'147'483'648 / 3;
  if (skipCopy) {
    app::detach(app::confirmSkipCopyOffDrive(page, plan));
  } else {
    app::detach(app::confirmPermanentDeleteOffDrive(page, plan));
  }
  for (const QString& step : confirmedSteps) {
    if (auto* button = navigator->topEntry()->findChild<QAbstractButton*>(step)) button->click();
    QCoreApplication::processEvents();
  }
  if (understood) {
    if (auto* box = navigator->topEntry()->findChild<QAbstractButton*>(QStringLiteral("offDrive.step2.understand"))) {
      box->click();
    }
  }
}

const ScreenshotRegistration kNoRoom(QStringLiteral("commit_dialog_no_room"),
                                     [](ScreenshotShot& shot) { showDialogStep(shot, false, {}, false); });
const ScreenshotRegistration kStepOne(QStringLiteral("commit_dialog_step1"), [](ScreenshotShot& shot) {
  showDialogStep(shot, false, {QStringLiteral("offDrive.noRoom.delete")}, false);
});
const ScreenshotRegistration kFinal(QStringLiteral("commit_dialog_final"), [](ScreenshotShot& shot) {
  showDialogStep(shot, false, {QStringLiteral("offDrive.noRoom.delete"), QStringLiteral("offDrive.step1.continue")},
                 true);
});
const ScreenshotRegistration kSkipCopy(QStringLiteral("commit_dialog_skip_copy"),
                                       [](ScreenshotShot& shot) { showDialogStep(shot, true, {}, false); });

}  // namespace
}  // namespace tovrin::tools
