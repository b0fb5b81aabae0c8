// The home screen's tips under their toggle: the carousel grows in from the top over 200 ms
// when shown and shrinks away when hidden (at once while animations are off). Each opening
// brings a new carousel, introduction first; while closed there is none and the reveal is
// hidden. The screen keeps it across rebuilds of the idle view, which lays it in under the
// tips toggle.
//
// objectName "home.tipsReveal". UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tovrin::app {

class SizeTransition;

class TipsReveal final : public QWidget {
  Q_OBJECT

 public:
  // `makeCarousel` builds the carousel for each opening.
  explicit TipsReveal(std::function<QWidget*()> makeCarousel, QWidget* parent = nullptr);

  bool isOpen() const;
  void setOpen(bool open);
  // The growing and shrinking holder (its animation for tests that step the clock).
  SizeTransition* transition() const { return transition_; }
  // The carousel shown or shrinking away; null while closed.
  QWidget* carousel() const { return carousel_; }

 private:
  void dropCarouselWhenClosed();

  std::function<QWidget*()> makeCarousel_;
  QWidget* holder_;
  SizeTransition* transition_;
  QPointer<QWidget> carousel_;
};

}  // namespace tovrin::app
