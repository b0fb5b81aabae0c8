// The kit's push button in its four kinds (filled, tonal, outlined, text), with an optional
// leading icon by name (theme/icon_font.h), fully rounded, 40 high, its label in the large
// label style. Its colours come from the theme (button_colors.h) and follow its changes.
// A label is never cut short: squeezed below its size hint, a button with an icon shows the
// icon alone (its label then its tooltip when it has none of its own), or, when its label wraps
// (a link, whose label says where it leads), the label goes on over more lines and the button
// grows in height.
//
//   auto* review = new KitButton(ButtonKind::filled, tr("Review Photos"), this);
//   review->setIconName(QStringLiteral("grid_view"));
#pragma once

#include <QAbstractButton>

class QPainter;

#include "packages/ui_kit/button_colors.h"

namespace tovrin::app {

class KitButton final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;
  static constexpr int kIconSize = 18;
  static constexpr int kTextPadding = 12;  // each side of a text button's label: it keeps close to it

  KitButton(ButtonKind kind, const QString& text, QWidget* parent = nullptr);

  ButtonKind kind() const { return kind_; }
  void setKind(ButtonKind kind);
  const ButtonTone& tone() const { return tone_; }
  void setTone(const ButtonTone& tone);
  // An icon of the icon font before the label; empty for none.
  QString iconName() const { return iconName_; }
  void setIconName(const QString& name);
  // The icon after the label instead of before it (a "next" button's chevron).
  void setIconAtEnd(bool atEnd);
  // Turns the icon about its centre by `turns` of a full turn (a chevron's half turn: 0.5).
  void setIconTurn(qreal turns);
  qreal iconTurn() const { return iconTurn_; }

  // The colours it paints now, in the current theme and state.
  ButtonColors colors() const;

  // Squeezed, the label wraps onto more lines instead of giving way to the icon.
  void setLabelWraps(bool wraps);
  bool labelWraps() const { return labelWraps_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return labelWraps_; }
  int heightForWidth(int width) const override;
  // Too narrow for its label: it shows its icon alone.
  bool showsIconOnly() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintIcon(QPainter& painter, int x, const QColor& colour) const;
  // Where the label starts, after the side padding and the icon before it.
  int labelStart() const;
  int sidePadding() const;
  // The label's height wrapped at `width`.
  int wrappedLabelHeight(int width) const;
  void paintWrappedLabel(QPainter& painter, const QColor& colour) const;

  ButtonKind kind_;
  ButtonTone tone_;
  QString iconName_;
  bool iconAtEnd_ = false;
  qreal iconTurn_ = 0;
  bool labelWraps_ = false;
};

}  // namespace tovrin::app
