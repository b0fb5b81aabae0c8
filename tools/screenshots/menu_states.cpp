// Screenshot state of the main window's menu bar with its three menus open under their
// titles (File, Edit, Help), to review their texts in every language:
//
//   tovrin_screenshots build/screenshots --locales=de,ja main_menu
#include <QMenu>
#include <QMenuBar>

#include "host/main_menu.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

const ScreenshotRegistration kMainMenu(QStringLiteral("main_menu"), {QSize(560, 200)}, [](ScreenshotShot& shot) {
  auto* bar = new QMenuBar(shot.window);
  new host::MainMenu(bar, shot.window, nullptr);
  bar->setGeometry(0, 0, shot.size.width(), bar->sizeHint().height());
  // A popup menu is a window of its own, which a grab of this window leaves out: each menu is
  // drawn as a child of the window instead, where it would drop down.
  for (QAction* title : bar->actions()) {
    QMenu* menu = title->menu();
    if (menu == nullptr) continue;
    menu->setParent(shot.window, Qt::Widget);
    menu->move(bar->actionGeometry(title).left(), bar->height());
    menu->resize(menu->sizeHint());
    menu->show();
  }
});

}  // namespace
}  // namespace tovrin::tools
