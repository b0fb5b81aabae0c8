// The dates control under the home screen's Photos button ("home.dates"): a card that names
// the saved date scope and, clicked, opens the dates dialog; a value picked there is handed
// to `onChanged`, a dismissal changes nothing. UI thread.
#pragma once

#include <QAbstractButton>
#include <functional>

#include "services/photos/scan_dates.h"

namespace tovrin::app {

class ScanDatesControl final : public QAbstractButton {
  Q_OBJECT

 public:
  ScanDatesControl(ScanDates dates, std::function<void(ScanDates)> onChanged, QWidget* parent = nullptr);

  const ScanDates& dates() const { return dates_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScanDates dates_;
  std::function<void(ScanDates)> onChanged_;
};

}  // namespace tovrin::app
