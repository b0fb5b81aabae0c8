// The small application logo in the home screen's title bar. It hides while the welcome
// scene plays, pops from 1.25 to its size when the scene's flying logo lands in it, and a
// click on it plays the scene again.
//
// Exposed as a button with the object name "scan.welcomeReplay". Its box is larger than the
// 24 x 24 logo by `kPopMargin` on every side, so that the pop is not cut off (a widget cannot
// paint outside its box): a layout that wants a gap of g after the logo leaves g - kPopMargin.
// UI thread only.
#pragma once

#include <QAbstractButton>
#include <QSvgRenderer>
#include <QVariantAnimation>

namespace tovrin::app {

class ScanWelcomeController;

class ScanHeaderLogo : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kLogoSide = 24;
  static constexpr int kPopMargin = 3;  // 24 x 1.25 = 30: room for the pop's largest size
  static constexpr int kPopMs = 350;

  // `controller` must outlive the logo. `tooltip` is also the accessible name.
  ScanHeaderLogo(ScanWelcomeController& controller, const QString& tooltip, QWidget* parent = nullptr);

  // Where the 24 x 24 logo lies in this widget's coordinates (the flying logo's target).
  QRect logoRect() const;
  // The logo's current scale (1 at rest).
  double popScale() const { return popScale_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onControllerChanged();

  ScanWelcomeController& controller_;
  QSvgRenderer icon_;
  QVariantAnimation pop_;
  double popScale_ = 1;
  int landingsSeen_ = 0;
};

}  // namespace tovrin::app
