// The home screen's title bar: the app icon (24 px) and "Tovrin™" on the left; on the right the
// update badge, the trash button (hidden while work runs) and the settings button
// ("nav.settings").
#pragma once

#include <QWidget>
#include <functional>

namespace tovrin::app {

class IconButton;
class UpdateChecker;

class ScanTitleBar final : public QWidget {
  Q_OBJECT

 public:
  // `trashButton` may be null (no trash button yet); the bar owns it. `checker` must outlive
  // the bar.
  ScanTitleBar(UpdateChecker& checker, std::function<void()> showUpdate, QWidget* trashButton,
               QWidget* parent = nullptr);

  void setBusy(bool busy);
  // Re-reads the tooltips from the current catalogue.
  void retranslate();

 signals:
  void settingsPressed();

 private:
  QWidget* trashButton_ = nullptr;
  IconButton* settings_ = nullptr;
};

}  // namespace tovrin::app
