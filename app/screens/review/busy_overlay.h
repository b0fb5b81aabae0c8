// The layer laid over the review's tab views while an operation that must not be disturbed
// runs: black at 26 % with a centred progress circle. It takes every click, wheel and key
// meant for the views below it. objectName "review.busyOverlay".
#pragma once

#include <QWidget>

namespace tovrin::app {

class BusyOverlay final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kOpacity = 0.26;

  explicit BusyOverlay(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

}  // namespace tovrin::app
