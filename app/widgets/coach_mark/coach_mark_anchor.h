// Marks a control as the target of a coach mark of the tour, without touching the screen's
// layout: the anchor is a small object owned by the control.
//
//   CoachMarkAnchor::attach(acceptAllButton, CoachMarkId::acceptAllSuggestions);
//   // A control painted inside a widget: its rectangle in the widget's coordinates, or none
//   // while the widget has no such control laid out.
//   CoachMarkAnchor::attach(card, CoachMarkId::keepOnlyThis, [card] { return card->keepOnlyRect(); });
//   // A control that is a target only in some states (a Delete button while the photo is
//   // kept): attach and detach as the state changes.
//   CoachMarkAnchor::detach(deleteButton, CoachMarkId::deleteAfterKeep);
//
// An anchor counts while its control is shown: it registers with the CoachMarkManager on the
// event-loop turn after its control is shown, unregisters when the control is hidden (its
// page stacked away, a tab page hidden) or the anchor is destroyed (with its control), and
// registers anew when the control is shown again. A painted control is shown while its host
// is and the rectangle function gives a rectangle; the anchor asks it whenever the host
// paints, so a painted control that appears (a photo marked Keep) registers and one that
// leaves (scrolled away) unregisters. A tip shows only while the control's entry
// is the top of its navigator (no page, dialog or sheet over it, Navigator::isCurrent); when
// the navigator's stack changes and the control's entry is on top again, the anchor asks the
// manager to look for a tip (retryPending) on the next turn.
//
// Owned by the control (a child QObject): destroyed with it, or by `detach`/delete earlier.
// UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "services/onboarding/coach_mark_id.h"

namespace tovrin::app {

class Navigator;

class CoachMarkAnchor final : public QObject {
  Q_OBJECT

 public:
  // The painted control's rectangle in its host widget's coordinates; none while the host
  // shows no such control.
  using RectProvider = std::function<std::optional<QRect>()>;

  // Makes `control` (not null) the target of `id`'s tip; the control owns the returned anchor.
  static CoachMarkAnchor* attach(QWidget* control, CoachMarkId id);
  // The same for a control painted inside `host`: `controlRect` gives its place in `host`.
  static CoachMarkAnchor* attach(QWidget* host, CoachMarkId id, RectProvider controlRect);
  // Destroys `control`'s anchors of `id`, if any (a showing tip of theirs goes, not counting
  // as seen).
  static void detach(QWidget* control, CoachMarkId id);
  // `control`'s anchor of `id`, or null.
  static CoachMarkAnchor* find(const QWidget* control, CoachMarkId id);

  ~CoachMarkAnchor() override;

  CoachMarkId id() const { return id_; }
  // The control (or the painted control's host).
  QWidget* control() const { return control_; }

  // The control's box in the coordinates of `ancestor` (the control or one of its
  // ancestors); none when it has no laid-out box: hidden, empty, outside `ancestor`, or a
  // painted control its host does not show now.
  std::optional<QRect> boxIn(const QWidget* ancestor) const;
  // The navigator the control stands in, or null.
  Navigator* navigator() const;
  // True while the control is shown (for a painted control: its host is shown and gives a
  // rectangle).
  bool isShown() const;
  // True while the control is shown and its entry is the top of its navigator.
  bool isOnTop() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CoachMarkAnchor(QWidget* control, CoachMarkId id, RectProvider controlRect);

  void registerSoon();
  void registerNow();
  void unregister();
  void onStackChanged();
  void followPaintedControl();

  QWidget* control_;
  CoachMarkId id_;
  RectProvider controlRect_;  // empty for a control that is a widget of its own
  bool registered_ = false;
  bool registrationQueued_ = false;
  QPointer<Navigator> navigator_;  // the one we listen to while registered
  QMetaObject::Connection stackChanged_;
};

}  // namespace tovrin::app
