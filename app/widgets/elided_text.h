// One line of text cut with an ellipsis at its end when it does not fit (a folder path), in a
// style of the type scale and a colour role of the theme. The whole text is its tooltip.
#pragma once

#include <QWidget>

#include "theme/color_role.h"
#include "theme/type_scale.h"

namespace tovrin::app {

class ElidedText final : public QWidget {
  Q_OBJECT

 public:
  ElidedText(const QString& text, TextStyle style, ColorRole role = ColorRole::onSurface, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  // The text as painted at the current width.
  QString shownText() const;
  // Where the line stands in the widget's box (left and vertically centred by default).
  void setAlignment(Qt::Alignment alignment);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  ColorRole role_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace tovrin::app
