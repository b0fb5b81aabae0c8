// The swipe review's card: one photo shown large, decided by dragging it. Past 110 px to the
// right (or a quick flick to the right) keeps, to the left marks for deletion, anything else
// springs back in 220 ms. A decision flies the card off the window (1.2 window widths in
// 440 ms) and only then asks the page to record it. The card tilts with the drag, tints green
// or red, and carries the suggested-keeper badge, the zoom hint ("swipe.zoomHint") and the
// details chip ("swipe.photoDetails").
//
// The same card zooms (1 to 4): a double click toggles 1 and 2.5 about the click, Ctrl (or
// Meta) with the wheel zooms about the pointer, a second touch point or a touchpad pinch
// switches a gesture to zooming; while zoomed a drag pans the photo. Zooming never decides.
//
// A photo marked keep is protected: a right drag clears the keep (clearRequested), a left
// drag springs back and asks for the keep-blocked message (keepBlocked), never a decision.
//
// The card owns no decision: it is made with the photo's current one, the page updates it
// with setDecision, and every change goes out through the signals below. The page makes a
// fresh card for each photo, so drag and zoom always start at rest.
//
// Painting uses a display image scaled to the card on a worker thread (the full-resolution
// image only while zoomed); nothing is decoded on the UI thread. Animations follow
// MotionPreference: with motion off they end at once (a decision is still announced).
//
// UI thread only; the services and loader must outlive the card.
#pragma once

#include <QMargins>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

#include "bridge/records.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

class ImageLoader;
class LibraryClient;
class PhotoSources;

class SwipeCard final : public QWidget {
  Q_OBJECT

 public:
  // Distance that decides a release, strictly exceeded (also the full-tint distance).
  static constexpr qreal kDecisionDistance = 110;
  static constexpr int kSpringBackMs = 220;
  static constexpr int kFlyOffMs = 440;
  static constexpr int kCornerRadius = 20;

  SwipeCard(bridge::PhotoDto photo, std::optional<PhotoAction> decision, LibraryClient& library, PhotoSources& sources,
            QWidget* parent = nullptr);
  // With an image loader of the caller's own (tests, benchmarks).
  SwipeCard(bridge::PhotoDto photo, std::optional<PhotoAction> decision, LibraryClient& library, PhotoSources& sources,
            ImageLoader& loader, QWidget* parent = nullptr);
  ~SwipeCard() override;

  const bridge::PhotoDto& photo() const;
  std::optional<PhotoAction> decision() const;
  // The photo's decision as the review now holds it (after a clear or an undo); repaints.
  void setDecision(std::optional<PhotoAction> decision);

  // Room around the card inside this widget that the card may move into while dragged or
  // flying off (the stage's margin): the card fills rect() minus these margins. Default none.
  void setCardMargins(const QMargins& margins);
  // The card at rest, in this widget's coordinates.
  QRect cardRect() const;
  // Where the details chip stands at rest, in the card's coordinates: its bottom-right corner.
  QRect detailsChipRect() const;

  // Takes the pixels of `former`'s painted card to draw this card into (when the size
  // matches), instead of a new buffer whose first touch would stall the UI thread. For the
  // card that replaces `former`, which is going and should not be painted again (it would
  // have to draw into a new buffer).
  void takeOverPaintBuffer(SwipeCard& former);

  // A decision from the keyboard or a button, animated as a release that decides: the
  // photo's own decision again clears it (spring back, clearRequested at once); delete on a
  // kept photo springs back with keepBlocked; otherwise the card flies off and emits decided.
  void act(PhotoAction action);

  // What the card shows now (for the page's layout and for tests).
  QPointF offset() const;  // the card's displacement from its place
  qreal rotation() const;  // radians, clamp(offset.x / 300, -0.35, 0.35)
  qreal zoom() const;      // 1 at rest, up to 4
  QPointF pan() const;     // the zoomed photo's displacement inside the card
  bool isZoomed() const { return zoom() > 1; }
  bool isAnimating() const;  // a spring-back or fly-off runs
  // The full photo is loaded and scaled to the card: what a caller that looks at the card
  // waits for.
  bool showsPhoto() const;

 signals:
  // The fly-off of `action` ended: the page records the decision and moves on. Delivered
  // through the event loop, so the page may delete the card from here.
  void decided(PhotoAction action);
  // The gesture repeated the photo's decision: the page clears it. The card springs back.
  // Emitted at once, from inside the card's own handling: delete the card only later
  // (deleteLater), as with keepBlocked and detailsRequested.
  void clearRequested(PhotoAction action);
  // Delete was asked of a photo marked keep: the page shows the keep-blocked message
  // (without Undo). The card springs back.
  void keepBlocked();
  // The details chip was clicked.
  void detailsRequested();
  // After every change of the zoom or pan (`zoomed` is zoom() > 1).
  void zoomChanged(bool zoomed);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace tovrin::app
