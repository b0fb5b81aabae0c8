// A picture laid over a widget that fades out and then deletes itself: the old look of a
// widget dissolving into its new one (a theme change, a cross-fade between two contents).
// It lets every mouse event through to the widget below.
#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace tovrin::app {

class FadeOverlay final : public QWidget {
  Q_OBJECT

 public:
  // Lays `picture` over the whole of `target` as its topmost child and fades it out over
  // `durationMs`. Returns the overlay (owned by `target`), or nullptr when there is nothing to
  // fade: an empty picture or a duration of 0.
  static FadeOverlay* fadeOut(QWidget* target, const QPixmap& picture, int durationMs);

  // The running fade, from opacity 1 to 0; it deletes the overlay when it finishes.
  QVariantAnimation* animation() const { return animation_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FadeOverlay(QWidget* target, const QPixmap& picture, int durationMs);

  QPixmap picture_;
  qreal opacity_ = 1.0;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace tovrin::app
