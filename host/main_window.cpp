/*
 * Assembles the main window in its constructor, where each step leans on earlier ones:
 * updateMinSize needs content_, following the screen needs the native window, and the user
 * interface starts when the channels already have their handlers. Afterwards only the minimum size
 * and requests to come to the front are handled here.
 */
#include "host/main_window.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "app/app_start.h"
#include "host/app_store_receipt_channel.h"
#include "host/main_menu.h"
#include "host/minimum_content_size.h"
#include "host/photo_library_channel.h"
#include "host/security_scoped_bookmarks.h"
#include "host/thermal_channel.h"
#include "platform/channel_names.h"
#include "platform/photo_library.h"

namespace tovrin::host {

namespace {
// The first frame: roomy, but never larger than the screen's available area.
constexpr QSize kInitialSize{1280, 800};
}  // namespace

MainWindow::MainWindow(AppDelegate* delegate, MainWindowServices services, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Tovrin"));
  createMenu(delegate);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("content"));
  setCentralWidget(content_);
  // Each dimension is capped by itself: an available area of 1366 × 728 gives a first size of 1280
  // × 728.
  if (screen() != nullptr) resize(kInitialSize.boundedTo(screen()->availableGeometry().size()));

  installChannels(delegate, services);

  // The native window exists from here on, so its screen changes can be followed.
  create();
  // Called once by hand, because screenChanged reports only later moves.
  updateMinSize();
  connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::updateMinSize);

  if (services.startApp) {
    services.startApp(*content_);
  } else {
    app::startApp(*content_);
  }
}

// The menu bar owns the new object and deletes it; menu_ merely points to it.
void MainWindow::createMenu(AppDelegate* delegate) { menu_ = new MainMenu(menuBar(), this, delegate); }

QAction* MainWindow::settingsAction() const { return menu_->settingsAction(); }

void MainWindow::installChannels(AppDelegate* delegate, const MainWindowServices& services) {
  platform::MethodChannelRegistry& registry = *services.registry;
  PhotoLibraryChannel::registerWith(registry, platform::photoLibraryFor(*services.environment));
  registerThermalChannel(registry, services.sysfs);
  registerAppStoreReceiptChannel(registry);
  SecurityScopedBookmarks::registerWith(registry);
  if (delegate != nullptr) {
    delegate->setMenuChannel(
        platform::MethodChannel(QString::fromLatin1(platform::channels::mac_menu::kName), registry));
  }
}

void MainWindow::bringToFront() {
  // Clears only the minimised bit, so a maximised window comes back maximised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void MainWindow::updateMinSize() {
  // There is no window handle before the native window exists; the widget's own screen serves
  // until then.
  const QWindow* window = windowHandle();
  content_->setMinimumSize(minimumContentSize(window != nullptr ? window->screen() : screen()));
}

}  // namespace tovrin::host
