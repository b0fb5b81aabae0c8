// An on/off switch, 52 by 32: a track in the primary colour with a large light thumb at the
// right while on, an outlined track with a small thumb at the left while off.
#pragma once

#include <QAbstractButton>

namespace tovrin::app {

class SwitchControl final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr QSize kSize{52, 32};

  explicit SwitchControl(QWidget* parent = nullptr);

  QColor trackColor() const;
  QColor thumbColor() const;
  QColor outlineColor() const;

  QSize sizeHint() const override { return kSize; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovrin::app
