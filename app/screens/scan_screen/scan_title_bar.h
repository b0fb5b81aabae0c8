// The home screen's title bar: the welcome animation's logo ("scan.welcomeReplay", 24 px) and
// "Tovrin™" on the left; on the right the update badge, the trash button (hidden while work
// runs) and the settings button ("nav.settings").
#pragma once

#include <QWidget>
#include <functional>

namespace tovrin::app {

class IconButton;
class ScanHeaderLogo;
class ScanWelcomeController;
class UpdateChecker;

class ScanTitleBar final : public QWidget {
  Q_OBJECT

 public:
  // `trashButton` may be null (no trash button yet); the bar owns it. `checker` and `welcome`
  // must outlive the bar.
  ScanTitleBar(UpdateChecker& checker, std::function<void()> showUpdate, QWidget* trashButton,
               ScanWelcomeController& welcome, QWidget* parent = nullptr);

  // The logo the welcome scene's flying logo lands in.
  ScanHeaderLogo* logo() const { return logo_; }
  void setBusy(bool busy);
  // Re-reads the tooltips from the current catalogue.
  void retranslate();

 signals:
  void settingsPressed();

 private:
  QWidget* trashButton_ = nullptr;
  ScanHeaderLogo* logo_ = nullptr;
  IconButton* settings_ = nullptr;
};

}  // namespace tovrin::app
