// A round button showing one icon of the icon font, with a tooltip that names its action (an
// icon alone says too little). Standard (no container), filled, tonal or outlined; its icon
// takes the theme's on-surface-variant colour unless given a colour of its own.
//
//   auto* clear = new IconButton(QStringLiteral("close"), tr("Clear selection"), this);
#pragma once

#include <QAbstractButton>
#include <optional>

namespace tovrin::app {

class IconButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Style { standard, filled, tonal, outlined };
  static constexpr int kSize = 40;
  static constexpr int kIconSize = 24;

  IconButton(const QString& iconName, const QString& tooltip, QWidget* parent = nullptr);

  QString iconName() const { return iconName_; }
  void setIconName(const QString& name);
  void setStyle(Style style);
  Style style() const { return style_; }
  // A colour in place of the style's: the icon's, or the container's when filled.
  void setColor(std::optional<QColor> colour);
  // Smaller buttons for dense rows: the square's side and the icon's size.
  void setSizes(int side, int iconSize);

  // What it paints now: the container (transparent for none), the icon and the outline.
  QColor containerColor() const;
  QColor iconColor() const;
  QColor outlineColor() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString iconName_;
  Style style_ = Style::standard;
  std::optional<QColor> colour_;
  int side_ = kSize;
  int iconSize_ = kIconSize;
};

}  // namespace tovrin::app
