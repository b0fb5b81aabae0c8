// The content of the "Cancel scan?" dialog: its text, "Keep Scanning" (answers false) and
// "Cancel Scan" ("scan.cancelConfirm", answers true). Shown with showDialog<bool>.
#pragma once

#include <QWidget>

namespace tovrin::app {

class CancelScanDialog final : public QWidget {
  Q_OBJECT

 public:
  explicit CancelScanDialog(QWidget* parent = nullptr);
};

}  // namespace tovrin::app
