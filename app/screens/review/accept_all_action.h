// The accept-all control of the review's title bar: from 480 px of window width a text
// button in the muted text colour with a magic-wand icon and "Accept all", 4 px from the
// right edge; narrower an icon button with the tooltip "Accept all suggestions". The button is
// "review.acceptAll"; disabled while the review is busy.
#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

namespace tovrin::app {

class AcceptAllAction final : public QWidget {
  Q_OBJECT

 public:
  explicit AcceptAllAction(QWidget* parent = nullptr);

  void setNarrow(bool narrow);
  bool isNarrow() const { return narrow_; }
  // A disabled control shows but does not press.
  void setActionEnabled(bool enabled);
  // Reads its texts again from the current catalogue.
  void retranslate() { rebuild(); }
  QAbstractButton* button() const { return button_; }

 signals:
  void pressed();

 private:
  void rebuild();

  QHBoxLayout* row_;
  QPointer<QAbstractButton> button_;
  bool narrow_ = false;
  bool enabled_ = true;
};

}  // namespace tovrin::app
