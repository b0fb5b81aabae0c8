// An indeterminate progress circle in the primary colour: an arc that turns while animations
// are on (MotionPreference) and stands still otherwise. It turns only while shown.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace tovrin::app {

class Spinner final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 40;
  static constexpr int kTurnMs = 1400;

  explicit Spinner(QWidget* parent = nullptr, int size = kSize);

  bool isTurning() const;
  // Draws the arc in `colour` instead of the theme's primary colour.
  void setColour(const QColor& colour);

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void followMotion();

  int size_;
  std::optional<QColor> colour_;
  qreal angle_ = 0;
  QVariantAnimation* turning_;
};

}  // namespace tovrin::app
