/*
 * Opens one of two pages on the root navigator when the host's menu asks for it. The handler
 * checks the page's open flag, then detaches openOnce, which holds the flag for as long as its
 * push is awaited.
 */
#include "startup/menu_handler.h"

#include <exception>

#include "platform/channel_names.h"
#include "shell/navigator.h"
#include "shell/navigator_key.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

namespace menu = platform::channels::mac_menu;

// A page the menu opens, and whether the one it opened is still on the stack.
struct MenuPage {
  const char* method;
  const char* route;
  bool open = false;
};

MenuPage settingsPage{menu::kOpenSettings, "/settings"};
MenuPage aboutPage{menu::kOpenAbout, "/about"};

QCoro::Task<> openOnce(Navigator* navigator, MenuPage& page) {
  // A QCoro task runs at once up to its first suspension, so the flag is set before the handler
  // continues and a second click finds it.
  page.open = true;
  try {
    QCoro::Task<EntryAnswer> open = navigator->pushNamed(QString::fromLatin1(page.route));
    co_await open;  // until the page has left the stack
  } catch (...) {
    page.open = false;
    throw;
  }
  page.open = false;
}

}  // namespace

bool menuSettingsOpen() { return settingsPage.open; }

bool menuAboutOpen() { return aboutPage.open; }

void registerMenuHandler(platform::MethodChannelRegistry& registry) {
  registry.setHandler(QString::fromLatin1(menu::kName),
                      [](const platform::MethodCall& call, platform::MethodReply reply) {
                        // Looked up on each call, because the handler may be registered before the
                        // navigator exists.
                        auto* navigator = qobject_cast<Navigator*>(rootNavigatorKey().currentNavigator());
                        for (MenuPage* page : {&settingsPage, &aboutPage}) {
                          if (call.method == QLatin1String(page->method) && navigator != nullptr && !page->open) {
                            detach(openOnce(navigator, *page));
                          }
                        }
                        // Sent without waiting for the page to close, since the push runs
                        // detached.
                        reply.success();
                      });
}

}  // namespace tovrin::app
