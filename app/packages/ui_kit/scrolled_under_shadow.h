// The shadow a floating header casts on the content scrolled under it: a strip laid just
// below the header that lets the pointer through and paints a soft fall downward. Its
// strength fades in over 200 ms, fast out and slow in, when content starts to pass under the
// header, and out when none does any longer (at once while animations are off).
//
// UI thread only.
#pragma once

#include <QWidget>

namespace tovrin::app {

class AnimatedValue;

class ScrolledUnderShadow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kElevation = 4;
  static constexpr int kFadeMs = 200;

  explicit ScrolledUnderShadow(QWidget* parent = nullptr);

  // The strip's height: how far the shadow falls.
  static int stripHeight();
  void setScrolledUnder(bool scrolledUnder);
  // How strong the shadow is now, 0 to 1 (for tests that step the clock).
  AnimatedValue& strength() const { return *strength_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimatedValue* strength_;
};

}  // namespace tovrin::app
