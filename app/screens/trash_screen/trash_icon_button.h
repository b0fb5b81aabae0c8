// The trash control of the home, summary and review title bars: an icon button ("nav.trash",
// tooltip "Trash") that opens the trash screen and, while the application's own trash holds
// at least 20 entries or 1 GiB (entries in a system Trash count for neither), carries an
// 8-px dot. While the dot shows, the button is the anchor of the trash-badge coach mark
// (CoachMarkAnchor), and only then.
//
// It learns the trash's summary when made and again after the trash screen it opened has
// closed; a failed summary leaves the dot as it was, silently. Owned by its parent; the
// services outlive it. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "screens/trash_screen/trash_screen.h"
#include "services/app_services.h"
#include "services/trash/trash_maintenance.h"

namespace tovrin::app {

class DotBadge;
class IconButton;

// Whether the summary calls for the dot.
bool trashBadgeShown(const TrashSummary& summary);

class TrashIconButton final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qint64 kBadgeEntries = 20;
  static constexpr qint64 kBadgeBytes = 1'073'741'824;

  // `screenParts` go to the trash screen it opens.
  explicit TrashIconButton(AppServices& services, TrashScreenParts screenParts = {}, QWidget* parent = nullptr);

  bool isBadged() const { return badged_; }
  IconButton* button() const { return button_; }

  // Learns the summary again and sets the dot by it; a failure keeps the dot.
  QCoro::Task<> refresh();

 private:
  QCoro::Task<> open();
  void setBadged(bool badged);

  AppServices& services_;
  TrashScreenParts screenParts_;
  IconButton* button_ = nullptr;
  DotBadge* dot_ = nullptr;
  bool badged_ = false;
};

}  // namespace tovrin::app
