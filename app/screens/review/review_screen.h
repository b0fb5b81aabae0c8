// The grid review of a scan's summary, pushed by the summary's "Review Photos": the title
// bar with the accept-all action, the trash button and the settings, the tab bar with live
// counts, one page per tab, the busy layer over the pages while an operation runs, and at the
// bottom the batch bar while photos are selected, else the pending bar. The screen owns the
// review's state (review_state.h) and shows the state's messages and accept-all dialog.
//
// Below 500 px of window height the title row and the tab bar form a header that scrolls
// away with the tab's content and floats back on scrolling up: the wheel moves the header
// before the content, any other scroll of the content (its scroll bar, keys, a drag) moves
// the header with it. Below 480 px of window width the actions are icon buttons with
// tooltips.
//
// Where it leads: a photo opened in a tab pushes the swipe review (parts.swipeReviewPage) and
// follows its "Continue to …" to the next tab; the pending bar goes through the commit
// hand-over (parts.commitFlow); the settings button pushes the route "/settings", and the
// settings are loaded and applied again whenever a settings page closes over the review,
// also one the menu opened.
//
// Ownership: the navigator owns the screen; the screen owns its state, its commit hand-over
// and its widgets; `services` outlive it. Every awaited step checks that the screen is still
// mounted. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/review/review_layout_facts.h"
#include "screens/review/review_prompts.h"
#include "screens/review/review_screen_slots.h"
#include "screens/review/review_state.h"
#include "services/app_services.h"
#include "services/settings/app_settings.h"
#include "widgets/review_grid/scroll_positions.h"

class QStackedWidget;

namespace tovrin::app {

class BatchActionBar;
class BusyOverlay;
class Navigator;
class PendingCommitBar;
class ReviewTabPage;
class ReviewTitleBar;
class ScrolledUnderShadow;

class ReviewScreen final : public QWidget, private ReviewPrompts {
  Q_OBJECT

 public:
  // Reviews `summary` of `scan` with a copy of `settings` (the summary screen's). Sets the
  // session phase to reviewing and counts the opening.
  ReviewScreen(AppServices& services, bridge::ScanSummaryDto summary, AppSettings settings, ReviewScan scan,
               ReviewScreenSlots parts = {}, QWidget* parent = nullptr);
  // Records how long the review was open; the commit hand-over goes with it.
  ~ReviewScreen() override;

  ReviewState& state() const { return *state_; }
  AppServices& services() const { return services_; }
  const ReviewLayoutFacts& layoutFacts() const { return facts_; }
  // How far the compact header has scrolled away (0: all shown).
  int headerOffset() const { return headerOffset_.offset(); }
  ReviewTitleBar* titleBar() const { return titleBar_; }
  // The compact header's shadow on the content scrolled under it.
  ScrolledUnderShadow* headerShadow() const { return headerShadow_; }
  // The page of the tab of `kind`, null when that tab is not present.
  ReviewTabPage* page(ReviewTabKind kind) const;
  ReviewTabPage* currentPage() const;

  // Opens the swipe review of the tab of `kind` at `photoId`; when it asks to continue with
  // the next tab, moves the tab bar there and opens it again at that tab's first undecided
  // photo (only moves when there is none). Completes when the last one is closed.
  QCoro::Task<> openSwipeReview(std::int64_t photoId, ReviewTabKind kind);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ReviewPrompts: the state's messages and its accept-all dialog.
  void showMessage(const QString& text, const QString& objectName) override;
  void showUndoMessage(const QString& text, std::function<void()> undo) override;
  QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(AcceptAllOffer offer) override;

  void connectControls();
  void retranslate();
  void rebuildPages();
  void refresh();
  void refreshBottomBar();
  void applyWindowSize();
  void placeContent();
  void updateHeaderShadow();
  bool takeWheel(QWheelEvent& wheel);
  // The current page's content scrolled by `pixels` (positive: down) some other way.
  void moveHeaderWithContent(int pixels);
  void countTabClick(int index);
  void onCurrentTabChanged(int index);
  void followNavigator();
  void onStackChanged();

  QCoro::Task<> openSettings();
  QCoro::Task<> reloadSettings();
  QCoro::Task<> openGroupingSheetHere();
  QCoro::Task<> reviewAndCommit();
  QCoro::Task<> clearPendingDeletes();
  SwipeReviewRequest swipeRequest(const ReviewTab& tab, std::int64_t startPhotoId) const;

  AppServices& services_;
  ReviewScreenSlots slots_;
  std::unique_ptr<ReviewState> state_;
  std::unique_ptr<ReviewCommitFlow> commitFlow_;
  QDateTime openedAt_;

  ReviewTitleBar* titleBar_;
  QWidget* content_;                   // the pages and the busy layer; in the compact layout also the header
  ScrolledUnderShadow* headerShadow_;  // under the compact header
  QStackedWidget* pages_;
  std::vector<ReviewTabPage*> pageList_;  // in tab order
  ScrollPositions scrollPositions_;       // each tab's offset, kept over a rebuild of the pages
  BusyOverlay* busyOverlay_;
  QStackedWidget* bottomBars_;
  BatchActionBar* batchBar_;
  PendingCommitBar* pendingBar_;

  ReviewLayoutFacts facts_;
  FloatingHeaderOffset headerOffset_;
  QPointer<Navigator> navigator_;
  bool settingsAbove_ = false;  // a settings page stands over the review
};

}  // namespace tovrin::app
