// The photo stage of the swipe review: the card of the shown photo, centred inside a margin
// of 24, with the position badge ("3 of 12") 8 from the top and right. The card is made anew
// for every photo, so that each starts at rest. The coach mark "swipe to decide" points at
// the card.
//
// Until the gesture card stands on its own, the stage shows `SwipeCardStandIn`: the photo and
// the decide hook, without gestures or animation.
//
// UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "bridge/records.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

class AppServices;
class PillBadge;

// What a card reports back to the page.
struct SwipeCardCallbacks {
  std::function<void(PhotoAction)> decide;  // after its flight: mark the photo
  std::function<void(PhotoAction)> clear;   // the action equals the mark: clear it
  std::function<void()> keepBlocked;        // delete on a photo marked keep
  std::function<void()> openDetails;
};

// The card: shows the photo and carries out a decision asked for by a key or a button.
class SwipeCardStandIn final : public QWidget {
  Q_OBJECT

 public:
  SwipeCardStandIn(AppServices& services, bridge::PhotoDto photo, std::optional<PhotoAction> decision,
                   SwipeCardCallbacks callbacks, QWidget* parent = nullptr);

  void setDecision(std::optional<PhotoAction> decision) { decision_ = decision; }
  // The photo's mark again clears it; delete on a kept photo is refused with the message;
  // anything else decides.
  void act(PhotoAction action);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<PhotoAction> decision_;
  SwipeCardCallbacks callbacks_;
};

class SwipeStage final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCardMargin = 24;

  explicit SwipeStage(QWidget* parent = nullptr);

  // Puts `card` (owned from now on) in the place of the one shown, which goes.
  void setCard(SwipeCardStandIn* card);
  SwipeCardStandIn* card() const { return card_; }
  void setProgress(const QString& text);
  QString progressText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QPointer<SwipeCardStandIn> card_;
  PillBadge* progress_;
};

}  // namespace tovrin::app
