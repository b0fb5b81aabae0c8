// The trash screen: the photos the application deleted from folders that can still be
// brought back, in its own trash or in a system Trash, each with its thumbnail, name and
// trashed-at time and a restore control; restoring in place or, when the photo's drive is
// missing or different, into a folder the user picks; and emptying the whole trash.
//
// Every listing runs the trash maintenance first (a failure is logged; the listing goes on)
// and reads the stored files' sizes on a worker. A listing that fails is logged and said once,
// in place of the list, with a button that lists again. Every action runs through `guarded`: a
// failure is logged and shown, and the trash is always listed again before the action's own
// message appears. The trash service serialises the work under the trash lock, so a restore
// pressed while another action runs waits for it; the screen does not block its controls.
//
// Controls by objectName: "trash.openPhotos", "trash.openSystemTrash", "trash.summary",
// "trash.list" (its rows' restore control is painted, see trash_row_delegate.h),
// "trash.emptyMessage" (the empty trash), "trash.loadFailed" (a listing that failed, with its
// "trash.loadFailed.action" that lists again), "trash.empty" (the floating button), "trash.loading".
//
// Ownership: the navigator owns the screen; the services outlive it. Work that ends after the
// screen has left changes nothing on screen. UI thread only.
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <functional>

#include "screens/trash_screen/trash_entry_model.h"
#include "screens/trash_screen/trash_listing.h"
#include "services/app_services.h"
#include "services/diagnostics/diagnostics_log.h"

class QListView;
class QStackedWidget;

namespace tovrin::app {

class EmptyStateView;
class KitButton;
class TextLabel;
class TrashRowDelegate;

struct TrashScreenParts {
  // Opens the photo library's recently deleted photos; false when nothing opened.
  std::function<bool()> openPhotosApp;
  // The shown names of the rows.
  ResolveFileName resolveName = resolveOriginalFileName;
};

class TrashScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kListBottomMargin = 88;  // the last row stays clear of the floating button

  // Starts the first listing from the event loop, once the screen stands on its navigator. Logs to `log` (the process's
  // by default).
  TrashScreen(AppServices& services, TrashScreenParts parts = {}, QWidget* parent = nullptr,
              DiagnosticsLog& log = DiagnosticsLog::instance());

  bool isLoading() const { return loading_; }
  const TrashListingCounts& counts() const { return counts_; }
  TrashEntryModel& model() { return *model_; }
  TrashRowDelegate& rowDelegate() { return *delegate_; }
  QListView* list() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* makeContent();
  QCoro::Task<> load();
  QCoro::Task<> guarded(std::function<QCoro::Task<>()> action);
  QCoro::Task<> restore(bridge::TrashEntryDto entry);
  QCoro::Task<> restoreToFolder(bridge::TrashEntryDto entry);
  QCoro::Task<> emptyTrash();
  void openPhotos();
  // Opens the desktop's Trash; tells the user where it is when nothing opened it.
  QCoro::Task<> openSystemTrash();
  void showSnackbar(const QString& text, const QString& objectName = QStringLiteral("snackbar"));
  // The snackbar of a failed action: `declared` (the library's text for the user) when there
  // is one, else the screen's "try again".
  void showActionFailed(const std::optional<QString>& declared = std::nullopt);
  void showState();
  void placeEmptyButton();

  AppServices& services_;
  TrashScreenParts parts_;
  DiagnosticsLog& log_;
  TrashListingCounts counts_;  // of the shown listing; the model holds its entries
  bool loading_ = true;
  bool loadFailed_ = false;
  int generation_ = 0;  // of the newest listing; older ones are dropped

  TextLabel* title_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QWidget* content_ = nullptr;
  TextLabel* notes_ = nullptr;
  KitButton* openPhotos_ = nullptr;
  KitButton* openSystemTrash_ = nullptr;
  TextLabel* summary_ = nullptr;
  QListView* list_ = nullptr;
  EmptyStateView* emptyState_ = nullptr;
  EmptyStateView* loadFailedState_ = nullptr;
  KitButton* emptyButton_ = nullptr;
  TrashEntryModel* model_ = nullptr;
  TrashRowDelegate* delegate_ = nullptr;
};

}  // namespace tovrin::app
