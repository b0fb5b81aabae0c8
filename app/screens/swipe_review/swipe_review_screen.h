// The swipe review: the photos of one review tab one at a time. Keep a photo with Right, K or
// the Keep button, mark it for deletion with Left, D or Delete (the card's drag does the
// same); the same action again clears the photo's mark. Up and Down jump between groups, I
// opens the photo's details, Ctrl+Z (or Meta+Z) undoes the last change made here, "Keep only
// this" keeps the shown photo and marks the rest of its group for deletion with a reveal of
// the group's frames, and Escape closes. Every decision moves on to the next undecided photo
// (wrapping); when none is left the done view shows, whose "Continue to …" pops a
// SwipeReviewResult for the next tab with undecided photos.
//
// The page owns no marks: it reads the review's live marks through the request and changes
// them only through its callbacks. What it is given is fixed when it opens: the reel of photos
// is built once; whether the tab was already fully decided (revisiting: each decision then
// steps on in reel order) and whether the done view shows at once are decided then. A tab
// emptied before the page opened shows the done view.
//
// Layout: the top bar; the stage with the card; the decision row; under it the filmstrip of a
// flat tab or the group bar of a grouped one, or, in a window at least 900 wide (or wider than
// high and under 500 high), the group panel beside the card. Snackbars (3 s, the last one
// replacing any other) float above the controls under the card.
//
// Controls by objectName: "swipe.close", "swipe.delete", "swipe.keep", "swipe.keepOnlyThis",
// "swipe.previousGroup", "swipe.nextGroup", "swipe.groupPanel", "swipe.groupBar",
// "swipe.filmstrip", "swipe.frame.<reel position>", "swipe.progress", "swipe.snackbar",
// "swipe.done" with "swipe.doneKeptChip", "swipe.donePendingDeleteChip", "swipe.doneContinue",
// "swipe.doneBackToReview", "swipe.doneUndo".
//
// Ownership: the navigator owns the page; the services outlive it. Work that ends after the
// page has left changes nothing. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "screens/review/review_screen_slots.h"
#include "screens/swipe_review/reel_film.h"
#include "screens/swipe_review/swipe_keys.h"
#include "screens/swipe_review/swipe_reel.h"
#include "services/app_services.h"

class QVariantAnimation;
class QVBoxLayout;

namespace tovrin::app {

class GroupNavBar;
class GroupPanel;
class ImageLoader;
class SwipeDecisionRow;
class SwipeDoneView;
class SwipeFilmstrip;
class SwipeStage;
class SwipeTopBar;

class SwipeReviewScreen final : public QWidget {
  Q_OBJECT

 public:
  // Frames decode through `loader` (the process's by default).
  SwipeReviewScreen(AppServices& services, SwipeReviewRequest request, QWidget* parent = nullptr);
  SwipeReviewScreen(AppServices& services, SwipeReviewRequest request, ImageLoader& loader, QWidget* parent = nullptr);
  ~SwipeReviewScreen() override;

  // ---- What tests and the layout read ----
  const SwipeReel& reel() const { return reel_; }
  int index() const { return index_; }
  bool isRevisiting() const { return revisiting_; }
  bool isDone() const { return isDone_; }
  bool canUndo() const { return undoSnapshot_.has_value(); }
  bool isRevealing() const { return film_.reveal.has_value(); }
  // The running reveal's value for a photo's frame (0 to 1); none without a reveal covering it.
  std::optional<qreal> revealValue(std::int64_t photoId) const;
  // The group panel stands beside the card now.
  bool showsSidePanel() const;
  int bottomChromeHeight() const;

  // ---- Operations (keys, buttons and the card call them) ----
  void goToGroup(int direction);
  QCoro::Task<> undoLast();
  QCoro::Task<> applyKeepOnlyThis();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<PhotoAction> decisionOf(std::int64_t photoId) const;
  const SwipeReelEntry& entry() const { return reel_.at(index_); }

  void buildWidgets();
  void rebuild();
  // After the panel, the group bar or the filmstrip came or went: the page's least size follows.
  void remeasure();
  void rebuildReviewing();
  void retranslate();
  void setIndex(int position);
  void prefetchAround(int position);
  void makeCard();
  void runKey(SwipeKeyCommand command);

  void flingThenDecide(PhotoAction action);
  QCoro::Task<> decide(bridge::PhotoDto photo, PhotoAction action);
  QCoro::Task<> clearDecision(bridge::PhotoDto photo, PhotoAction action);
  void showKeepBlockedSnack();
  void showUndoSnack(const QString& text, bool undoable = true);
  // Where a snackbar stands in the page: over the card's column, above its details chip.
  QMargins snackMargins() const;
  void advanceAfterDecision();
  void playKeeperReveal(const bridge::GroupDto& group, std::int64_t keeperId, const QSet<std::int64_t>& keptIds);
  void settleReveal();
  void refreshFrames();
  void openPhotoDetails();
  void close();
  void continueToNextTab();

  AppServices& services_;
  ImageLoader& loader_;
  SwipeReviewRequest request_;
  SwipeReel reel_;
  int index_ = 0;
  bool revisiting_ = false;
  bool isDone_ = false;
  bool keepingOnly_ = false;  // a keep-only-this awaits the review
  bool filmstripFilled_ = false;
  std::optional<DecisionSnapshot> undoSnapshot_;
  ReelFilm film_;
  QVariantAnimation* revealAnimation_ = nullptr;
  QVariantAnimation* revealSettle_ = nullptr;  // the wait after a reveal

  SwipeTopBar* topBar_ = nullptr;
  QWidget* reviewing_ = nullptr;
  QWidget* body_ = nullptr;
  SwipeStage* stage_ = nullptr;
  SwipeDecisionRow* decisionRow_ = nullptr;
  GroupPanel* groupPanel_ = nullptr;
  GroupNavBar* groupBar_ = nullptr;
  SwipeFilmstrip* filmstrip_ = nullptr;
  QWidget* bottomSpace_ = nullptr;
  SwipeDoneView* doneView_ = nullptr;
};

}  // namespace tovrin::app
