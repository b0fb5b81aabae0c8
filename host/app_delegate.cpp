/*
 * Both menu slots go through send(), which holds the single check for a channel, so neither slot
 * tests for one.
 */
#include "host/app_delegate.h"

#include "platform/channel_names.h"

namespace tovrin::host {

void AppDelegate::openSettings() { send(platform::channels::mac_menu::kOpenSettings); }

void AppDelegate::openAbout() { send(platform::channels::mac_menu::kOpenAbout); }

void AppDelegate::send(const char* method) {
  if (!menuChannel_) return;
  menuChannel_->invokeMethodWithoutReply(QString::fromLatin1(method));
}

}  // namespace tovrin::host
