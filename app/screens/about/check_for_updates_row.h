// The about screen's update check in the direct-download build: a filled button that runs the
// check ("Check for Updates"; while a check runs "Checking…" with a small spinner, disabled)
// and, after a check that found nothing newer, a green "You’re up to date" beside it until the
// next check starts. It follows the checker's status as it changes.
#pragma once

#include <QWidget>

namespace tovrin::app {

class KitButton;
class Recommending;
class Desktop;
class Spinner;
class UpdateChecker;

class CheckForUpdatesRow final : public QWidget {
  Q_OBJECT

 public:
  // `recommending` and `desktop` must outlive the row.
  CheckForUpdatesRow(Recommending& recommending, Desktop& desktop, QWidget* parent = nullptr);

 private:
  void follow();
  void check();

  UpdateChecker& checker_;
  Desktop& desktop_;
  KitButton* button_;
  Spinner* spinner_;
  QWidget* upToDate_;
};

}  // namespace tovrin::app
