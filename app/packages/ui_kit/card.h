// A rounded surface that groups content: its container and border colours are theme roles
// (a flat card in surface-container-low, a card outlined in outline-variant), with a corner
// radius and, when raised, a shadow. Lay its content out with a layout on the card.
//
//   auto* card = new Card(ColorRole::surfaceContainerLow, this);
//   card->setBorderRole(ColorRole::outlineVariant);
//   card->setRadius(12);
#pragma once

#include <QWidget>
#include <optional>

#include "theme/color_role.h"

namespace tovrin::app {

class Card final : public QWidget {
  Q_OBJECT

 public:
  explicit Card(ColorRole container = ColorRole::surfaceContainerLow, QWidget* parent = nullptr);

  void setContainerRole(ColorRole role);
  ColorRole containerRole() const { return container_; }
  // None for no border (the default).
  void setBorderRole(std::optional<ColorRole> role);
  std::optional<ColorRole> borderRole() const { return border_; }
  void setRadius(qreal radius);
  qreal radius() const { return radius_; }
  // 0 lies flat; higher draws a shadow inside the card's margins (they grow to hold it).
  void setElevation(int elevation);
  int elevation() const { return elevation_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF surfaceRect() const;

  ColorRole container_;
  std::optional<ColorRole> border_;
  qreal radius_ = 12;
  int elevation_ = 0;
};

}  // namespace tovrin::app
