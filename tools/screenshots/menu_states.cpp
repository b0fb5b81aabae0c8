// Screenshot state of the main window's menu bar with its three menus open under their
// titles (File, Edit, Help), to review their texts in every language:
//
//   tovrin_screenshots build/screenshots --locales=de,ja main_menu
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "host/main_menu.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

const ScreenshotRegistration kMainMenu(QStringLiteral("main_menu"), {QSize(560, 200)}, [](ScreenshotShot& shot) {
  auto* bar = new QMenuBar(shot.window);
  new host::MainMenu(bar, shot.window, nullptr);
  bar->setGeometry(0, 0, shot.size.width(), bar->sizeHint().height());
  bar->show();
  // A popup menu is a window of its own, which a grab of this window leaves out: each menu is
  // drawn as a child of the window instead, below its title and clear of the one before.
  int nextFree = 0;
  for (QAction* title : bar->actions()) {
    QMenu* menu = title->menu();
    if (menu == nullptr) continue;
    menu->setParent(shot.window, Qt::Widget);
    menu->show();
    menu->adjustSize();
    const int left = std::max(bar->actionGeometry(title).left(), nextFree);
    menu->move(left, bar->height());
    nextFree = left + menu->width() + 8;
  }
});

}  // namespace
}  // namespace tovrin::tools
