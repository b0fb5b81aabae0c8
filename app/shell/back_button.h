// The back arrow of a pushed page's title bar, objectName "nav.back": a click leaves the page
// it stands in, which answers none.
#pragma once

#include <QToolButton>

namespace tovrin::app {

class BackButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit BackButton(QWidget* parent = nullptr);
};

}  // namespace tovrin::app
