// The last stop before photos are deleted: the review's pending deletions grouped by
// category, a note when some lie in cloud-synced folders and one when some lie on other
// drives (with a button to delete those without a copy), one after a commit that left photos
// in place because they changed since the scan, an undo button per row that sends a
// photo back to undecided, and "Commit N deletions". A commit runs through the review's
// CommitActions with a busy layer over the rows and the buttons disabled; afterwards the
// window's snackbar says where the photos went (commit_snackbar.h) and the screen closes when
// nothing is left. A failed commit offers a diagnostics report and the screen stays.
//
// Pushed by the review (commit_visit.h) as a page; closes with no answer. Everything it is
// given outlives it (the services) or is shared. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/commit/after_commit_prompts.h"
#include "screens/commit/commit_actions.h"
#include "services/app_services.h"
#include "services/deletion/commit_dialogs.h"
#include "services/deletion/off_drive_space.h"

class QListView;
class QStackedWidget;

namespace tovrin::app {

class Card;
class KitButton;
class PendingDeleteModel;
class TextLabel;

class CommitReviewScreen final : public QWidget {
  Q_OBJECT

 public:
  CommitReviewScreen(AppServices& services, std::vector<bridge::PhotoDto> pending,
                     std::shared_ptr<CommitActions> actions, std::shared_ptr<CommitDialogs> dialogs,
                     std::shared_ptr<AfterCommitPrompts> prompts, QWidget* parent = nullptr);
  ~CommitReviewScreen() override;

  const std::vector<bridge::PhotoDto>& pending() const { return pending_; }
  bool busy() const { return busy_; }
  const OffDriveSpacePlan& offDrivePlan() const { return offDrivePlan_; }
  QListView* rows() const { return list_; }

  // Commits the whole queue, with a consent to delete the off-drive photos for good.
  QCoro::Task<> commit(std::optional<PermanentDeleteConsent> skipCopy = std::nullopt);
  // Asks for that consent first.
  QCoro::Task<> commitSkippingCopy();
  // Sends one queued photo back to undecided and drops its row, also when that fails.
  QCoro::Task<> removeFromQueue(bridge::PhotoDto photo);
  // Plans the queue's photos on other drives again.
  QCoro::Task<> refreshOffDrive();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildTitleBar();
  QWidget* buildBody();
  QWidget* buildBottomBar();
  Card* buildNote(const QString& objectName, const QString& iconName, TextLabel*& text);
  QCoro::Task<> loadSettings();
  void setBusy(bool busy);
  void rebuild();
  void updateSyncedNote();
  void updateOffDriveNote();
  void updateChangedNote();
  void dropCommitted(const QList<CommittedDelete>& entries);
  void appendRestored(std::vector<bridge::PhotoDto> photos);
  void showRemovalError(std::exception_ptr error);

  AppServices& services_;
  std::shared_ptr<CommitActions> actions_;
  std::shared_ptr<CommitDialogs> dialogs_;
  std::shared_ptr<AfterCommitPrompts> prompts_;
  std::vector<bridge::PhotoDto> pending_;
  bool busy_ = false;
  bool started_ = false;  // the settings and the plan were asked for
  std::optional<qint64> autoEmptyTrashDays_;
  OffDriveSpacePlan offDrivePlan_;
  qint64 changedSinceScan_ = 0;  // photos the last commit left in place

  TextLabel* title_ = nullptr;
  QStackedWidget* bodyPages_ = nullptr;
  Card* syncedNote_ = nullptr;
  TextLabel* syncedText_ = nullptr;
  Card* offDriveNote_ = nullptr;
  TextLabel* offDriveText_ = nullptr;
  KitButton* skipCopy_ = nullptr;
  Card* changedNote_ = nullptr;
  TextLabel* changedText_ = nullptr;
  QListView* list_ = nullptr;
  PendingDeleteModel* model_ = nullptr;
  QWidget* busyLayer_ = nullptr;
  QWidget* bottomBar_ = nullptr;
  KitButton* commitButton_ = nullptr;
};

}  // namespace tovrin::app
