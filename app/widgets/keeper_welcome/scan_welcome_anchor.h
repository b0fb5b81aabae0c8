// The spot the welcome scene stands on: a box of full width and no height placed in the home
// screen's column; the scene's bottom centre sits 16 px above its top centre.
// UI thread only.
#pragma once

#include <QWidget>

namespace tovrin::app {

class ScanWelcomeAnchor : public QWidget {
  Q_OBJECT

 public:
  explicit ScanWelcomeAnchor(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {0, 0}; }
};

}  // namespace tovrin::app
