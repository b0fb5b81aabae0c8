// The app icon flying from the finished welcome scene into the title-bar logo: a layer over
// the whole window that ignores the mouse, painting the icon along a rectangle that moves
// from `from` to `to` (window coordinates) in 650 ms on the cubic (0.5, 0.0, 0.2, 1.0).
// Emits `arrived` once at the end. UI thread only; parented to the window it flies over.
#pragma once

#include <QRectF>
#include <QSvgRenderer>
#include <QVariantAnimation>
#include <QWidget>

namespace tovrin::app {

class LogoFlight : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFlightMs = 650;

  // Starts at once. `window` owns the flight.
  LogoFlight(QWidget* window, const QRectF& from, const QRectF& to);

  // Where the icon is now, in window coordinates.
  QRectF iconRect() const;

 signals:
  void arrived();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRectF from_;
  QRectF to_;
  QSvgRenderer icon_;
  QVariantAnimation motion_;
};

}  // namespace tovrin::app
