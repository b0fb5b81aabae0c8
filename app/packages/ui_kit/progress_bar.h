// A determinate progress bar, 8 high and fully rounded: the filled share in the primary
// colour over a track in the highest surface container. Values outside 0…1 are clamped (a
// NaN counts as 0).
#pragma once

#include <QWidget>

namespace tovrin::app {

class ProgressBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 8;

  explicit ProgressBar(QWidget* parent = nullptr);

  double value() const { return value_; }
  void setValue(double value);
  // Another thickness (its ends stay half-round).
  void setThickness(int thickness);

  // The filled part's width at the current size.
  int filledWidth() const;

  QSize sizeHint() const override { return {160, thickness_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_ = 0;
  int thickness_ = kHeight;
};

}  // namespace tovrin::app
