// The home screen's view while work runs: a bar (240 x 8) while preparing or analyzing with a
// known total, else a spinner; the header naming what is scanned; the status line; the
// elapsed time; a tips carousel made anew for each scan; and "Cancel Scan". It only shows what
// it is given; the screen decides when.
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>

#include "screens/scan_screen/scan_progress.h"

class QVBoxLayout;

namespace tovrin::app {

class KitButton;
class ProgressBar;
class Spinner;
class TextLabel;

class ScanningView final : public QWidget {
  Q_OBJECT

 public:
  // `makeCarousel` builds the tips carousel of one scan; the view owns what it returns.
  explicit ScanningView(std::function<QWidget*()> makeCarousel, QWidget* parent = nullptr);

  // A new scan: a fresh tips carousel. `end` drops it (its timer stops with it).
  void begin();
  void end();
  // Shows `progress` of the work on `subject` after `elapsed`.
  void show(const ScanProgress& progress, const ScanSubject& subject, std::chrono::milliseconds elapsed);
  // How often `show` changed what the view paints; for the progress benchmark.
  int showCount() const { return showCount_; }

 signals:
  void cancelPressed();

 private:
  ProgressBar* bar_ = nullptr;
  Spinner* spinner_ = nullptr;
  TextLabel* header_ = nullptr;
  TextLabel* status_ = nullptr;
  TextLabel* elapsed_ = nullptr;
  QVBoxLayout* carouselSlot_ = nullptr;
  QWidget* carousel_ = nullptr;
  KitButton* cancel_ = nullptr;
  std::function<QWidget*()> makeCarousel_;
  int showCount_ = 0;
};

}  // namespace tovrin::app
