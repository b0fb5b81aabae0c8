// The tips shown while a scan runs and, on request, on the idle home screen: one tip at a
// time on a rounded card with a lightbulb badge, the next every 12 seconds. The introduction
// comes first, the others in an order drawn once when the carousel is made. A change
// cross-fades over 400 ms, or happens at once when the desktop asks for reduced motion.
//
// The ticks come from the UiClock it is given (which must outlive it); the ticker runs only
// with more than one tip and stops with the carousel. UI thread only.
#pragma once

#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>
#include <memory>
#include <vector>

#include "content/scan_tips.h"
#include "services/system/ui_clock.h"

class QLabel;
class QVariantAnimation;

namespace tovrin::app {

// The circular lightbulb mark beside a tip, `size` pixels across.
class TipLightbulbBadge final : public QWidget {
  Q_OBJECT

 public:
  explicit TipLightbulbBadge(int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ScanTipsCarousel final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds kTipPeriod{12};
  static constexpr int kFadeMs = 400;

  // Shows `tips` (by default this platform's) with the intro first and the rest in the order
  // `generator` draws (by default a new unseeded one). No tips: the carousel takes no space.
  ScanTipsCarousel(UiClock& clock, std::vector<ScanTip> tips = scanTipsFor(),
                   QRandomGenerator generator = QRandomGenerator::securelySeeded(), QWidget* parent = nullptr);
  ~ScanTipsCarousel() override;

  // The tips in the order shown, and the one showing.
  const std::vector<ScanTip>& tips() const { return tips_; }
  ScanTipId currentTip() const { return tips_.at(index_).id; }
  bool isTicking() const { return ticker_ != nullptr; }
  // True while a change is fading in.
  bool isFading() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void advance();
  void endFade();
  void showCurrent();

  std::vector<ScanTip> tips_;
  size_t index_ = 0;
  std::unique_ptr<ClockTimer> ticker_;
  QLabel* text_ = nullptr;
  QLabel* outgoing_ = nullptr;
  QPointer<QVariantAnimation> fade_;
};

}  // namespace tovrin::app
