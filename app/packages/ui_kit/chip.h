// A small rounded label, 32 high: an optional leading icon or coloured dot, then its text.
// Checkable chips (filters) show a check and the secondary container while checked (choice
// chips without the check); plain ones only inform and take no clicks.
#pragma once

#include <QAbstractButton>
#include <optional>

namespace tovrin::app {

class Chip final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kHeight = 32;
  static constexpr int kDotSize = 8;

  explicit Chip(const QString& text, QWidget* parent = nullptr);

  void setIconName(const QString& name);
  // A dot of this colour before the text (in place of an icon); none for no dot.
  void setDotColor(std::optional<QColor> colour);
  // A short text after the label that is never cut (a share, a count); the label gives way
  // first when the chip is narrow. Empty for none.
  void setTrailingText(const QString& text);
  QString trailingText() const { return trailingText_; }
  // Checkable chips take clicks and focus; others are transparent to the pointer.
  void setSelectable(bool selectable);
  // Whether a checked chip shows the check before its text (true unless told).
  void setShowsCheck(bool shows);

  QColor containerColor() const;
  QColor contentColor() const;
  QColor outlineColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString leadingIcon() const;  // the check while checked, else the icon given
  int leadingWidth() const;
  int trailingWidth() const;

  QString iconName_;
  std::optional<QColor> dotColor_;
  QString trailingText_;
  bool showsCheck_ = true;
};

}  // namespace tovrin::app
