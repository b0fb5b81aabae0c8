// A showing coach mark: a layer over the whole navigator (its parent) that dims everything
// but a hole around the anchor's control, outlines the hole, and holds the callout beside it
// (coach_mark_placement.h). It absorbs every click, on the hole too: only the callout's
// "Got it" ends the tip.
//
// It follows its target: moves, resizes, shows and hides of the control, its ancestors and
// the navigator (scrolling moves a scroll area's content, a painted control repaints its
// host) make it measure the box again on the next turn, and it repaints only when the box
// changed. A box that is missing then changes nothing; a box missing when the overlay is
// first built ends the tip as seen (`dismissRequested`, after the turn).
//
// Made and owned (through its parent) by the CoachMarkManager. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "services/onboarding/coach_mark_copy.h"

namespace tovrin::app {

class CoachMarkAnchor;
class CoachMarkCallout;

class CoachMarkOverlay final : public QWidget {
  Q_OBJECT

 public:
  // Stands over `parent` (the anchor's navigator, an ancestor of its control).
  CoachMarkOverlay(CoachMarkAnchor* anchor, const CoachMarkCopy& copy, QWidget* parent);

  // The highlighted hole in this widget's coordinates; none until a box was found.
  std::optional<QRectF> hole() const { return hole_; }
  CoachMarkCallout* callout() const { return callout_; }

  // Stops following the target: the overlay is about to go.
  void release();

 signals:
  // "Got it" was pressed, or the first build found no box: the tip ends as seen.
  void dismissRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchTarget();
  void measureSoon();
  void measure();
  void layOutCallout();

  QPointer<CoachMarkAnchor> anchor_;
  CoachMarkCallout* callout_;
  std::optional<QRectF> hole_;
  bool measureQueued_ = false;
  bool released_ = false;
};

}  // namespace tovrin::app
