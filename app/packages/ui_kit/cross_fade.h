// Pages of which one shows at a time, where a switch dissolves the old page into the new one
// over 200 ms (at once while animations are off).
#pragma once

#include <QStackedWidget>

namespace tovrin::app {

class CrossFade final : public QStackedWidget {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 200;

  explicit CrossFade(QWidget* parent = nullptr);

  // Shows `page` (one of the pages added), fading from the page shown now.
  void fadeTo(QWidget* page);
  void fadeToIndex(int index);
};

}  // namespace tovrin::app
