// A small dot at the top right of another widget (an icon button with news behind it), in
// the theme's error colour unless given another. It follows the widget's size.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace tovrin::app {

class DotBadge final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 8;

  // A child of `target`, shown or hidden with setVisible.
  explicit DotBadge(QWidget* target, int size = kSize);

  void setColor(std::optional<QColor> colour);
  QColor color() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  std::optional<QColor> colour_;
};

}  // namespace tovrin::app
