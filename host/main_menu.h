// The main window's menu bar: File (Quit, the platform's key or Ctrl+Q), Edit (Settings…, Ctrl+,) and Help (About
// Tovrin), every title from the message catalogue, shown again in the new language whenever
// the user interface's language changes. Settings and About go to the application delegate,
// which tells the user interface; Quit closes the window, which ends the application.
//
// Threads: the UI thread only.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tovrin::host {

class AppDelegate;

class MainMenu final : public QObject {
  Q_OBJECT

 public:
  // Fills `bar` (which owns the menus and this object). `delegate` (may be null: Settings and
  // About then do nothing) and `window` (closed by Quit) must outlive the bar.
  MainMenu(QMenuBar* bar, QWidget* window, AppDelegate* delegate);

  QAction* quitAction() const { return quit_; }          // objectName "quitAction"
  QAction* settingsAction() const { return settings_; }  // objectName "settingsAction"
  QAction* aboutAction() const { return about_; }        // objectName "aboutAction"

 private:
  void retranslate();

  QMenu* file_ = nullptr;
  QMenu* edit_ = nullptr;
  QMenu* help_ = nullptr;
  QAction* quit_ = nullptr;
  QAction* settings_ = nullptr;
  QAction* about_ = nullptr;
};

}  // namespace tovrin::host
