// An indeterminate progress circle in the primary colour: an arc that turns while animations
// are on (MotionPreference) and stands still otherwise. It turns only while shown.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tovrin::app {

class Spinner final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 40;
  static constexpr int kTurnMs = 1400;

  explicit Spinner(QWidget* parent = nullptr, int size = kSize);

  bool isTurning() const;

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void followMotion();

  int size_;
  qreal angle_ = 0;
  QVariantAnimation* turning_;
};

}  // namespace tovrin::app
