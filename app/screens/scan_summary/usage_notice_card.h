// The notice about anonymous usage counts that the summary shows once ("summary.usageNotice"):
// an information icon, the title, the body and two text buttons, "Turn off"
// ("summary.usageNoticeTurnOff") and "OK" ("summary.usageNoticeOk"). It only reports the
// answer; the screen hides it and stores the answer.
#pragma once

#include <QWidget>

namespace tovrin::app {

class UsageNoticeCard final : public QWidget {
  Q_OBJECT

 public:
  explicit UsageNoticeCard(QWidget* parent = nullptr);

 signals:
  // `keepCounting`: OK (true) or Turn off (false).
  void answered(bool keepCounting);
};

}  // namespace tovrin::app
