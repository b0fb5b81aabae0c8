// What the large photo view shows when no preview can be produced: a broken-image icon
// (48 px), 8 px, and "Preview unavailable", both white at 54 % opacity, as a compact column.
#pragma once

#include <QWidget>

namespace tovrin::app {

class UnavailableNotice final : public QWidget {
  Q_OBJECT

 public:
  explicit UnavailableNotice(QWidget* parent = nullptr);
};

}  // namespace tovrin::app
