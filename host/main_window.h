// The application's one window. Its set-up, in this order: the content area the user
// interface fills; the host channels (photo library, thermal state, store environment,
// folder bookmarks) installed in the channel registry and the menu channel handed to the
// application delegate; the content's minimum size, kept up to date whenever the window
// changes screen; and only then the user interface's start-up.
//
// Threads: the UI thread only.
#pragma once

#include <QMainWindow>
#include <functional>

#include "host/app_delegate.h"
#include "platform/environment.h"
#include "platform/method_channel_registry.h"
#include "platform/sysfs.h"

class QAction;

namespace tovrin::host {

class MainMenu;

// What the main window's set-up uses; the defaults are the process's own.
struct MainWindowServices {
  platform::MethodChannelRegistry* registry = &platform::MethodChannelRegistry::instance();
  const platform::Environment* environment = &platform::Environment::system();  // TOVRIN_PHOTO_LIBRARY
  platform::Sysfs sysfs{QStringLiteral("/sys")};                                // the thermal zones
  // The user interface's start-up, given the content area; app::startApp when empty.
  std::function<void(QWidget& content)> startApp;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `delegate` (may be null: no menu channel then) must outlive the window. `services.registry`
  // and `services.environment` too.
  explicit MainWindow(AppDelegate* delegate, MainWindowServices services = {}, QWidget* parent = nullptr);

  // The area the user interface fills (the central widget, objectName "content").
  QWidget* content() const { return content_; }
  // The menu bar's File, Edit and Help menus (main_menu.h).
  MainMenu& menu() const { return *menu_; }
  // The menu's "Settings…" action (Ctrl+,), objectName "settingsAction".
  QAction* settingsAction() const;

 public slots:
  // Brings the window before the user: shown, no longer minimised, raised and activated.
  void bringToFront();
  // Sets the content's minimum size for the window's current screen
  // (minimum_content_size.h). Never resizes the window itself.
  void updateMinSize();

 private:
  void createMenu(AppDelegate* delegate);
  void installChannels(AppDelegate* delegate, const MainWindowServices& services);

  QWidget* content_ = nullptr;
  MainMenu* menu_ = nullptr;
};

}  // namespace tovrin::host
