#include "host/app_delegate.h"

#include "platform/channel_names.h"

namespace tovrin::host {

void AppDelegate::openSettings() {
  if (!menuChannel_) return;
  menuChannel_->invokeMethodWithoutReply(QString::fromLatin1(platform::channels::mac_menu::kOpenSettings));
}

}  // namespace tovrin::host
