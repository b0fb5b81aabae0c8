// The application's widget style: Fusion, with the native controls the screens use drawn in
// the theme's look so that they sit with the kit's widgets: slim scroll bars with a rounded
// handle and no arrow buttons, rounded check boxes with a drawn check mark and an outline that
// stands out in both themes, sliders with a visible track and a round handle, and a tab bar's
// scroll buttons as plain chevrons. It reads the theme's roles as it draws, so it follows the
// theme's changes. Installed once by installAppLook; UI thread only.
#pragma once

#include <QProxyStyle>

namespace tovrin::app {

class AppStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr int kScrollBarThickness = 10;
  static constexpr int kCheckBoxSize = 18;
  static constexpr int kSliderHandle = 20;

  AppStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void polish(QWidget* widget) override;
  using QProxyStyle::polish;
};

}  // namespace tovrin::app
