#include "startup/menu_handler.h"

#include <exception>

#include "platform/channel_names.h"
#include "shell/navigator.h"
#include "shell/navigator_key.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

bool settingsOpenFromMenu = false;

QCoro::Task<> openSettingsOnce(Navigator* navigator) {
  settingsOpenFromMenu = true;
  try {
    QCoro::Task<EntryAnswer> open = navigator->pushNamed(QStringLiteral("/settings"));
    co_await open;  // until the page has left the stack
  } catch (...) {
    settingsOpenFromMenu = false;
    throw;
  }
  settingsOpenFromMenu = false;
}

}  // namespace

bool menuSettingsOpen() { return settingsOpenFromMenu; }

void registerMenuHandler(platform::MethodChannelRegistry& registry) {
  registry.setHandler(QString::fromLatin1(platform::channels::mac_menu::kName),
                      [](const platform::MethodCall& call, platform::MethodReply reply) {
                        auto* navigator = qobject_cast<Navigator*>(rootNavigatorKey().currentNavigator());
                        if (call.method == QLatin1String(platform::channels::mac_menu::kOpenSettings) &&
                            navigator != nullptr && !settingsOpenFromMenu) {
                          detach(openSettingsOnce(navigator));
                        }
                        reply.success();
                      });
}

}  // namespace tovrin::app
