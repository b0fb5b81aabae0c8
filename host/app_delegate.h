// The application's handler of menu actions that belong to no window. It tells the user
// interface that the settings or the about screen were asked for by sending "openSettings" or
// "openAbout" on "tovrin/mac_menu", once the main window has handed it that channel.
//
// Threads: the UI thread only.
#pragma once

#include <QObject>
#include <optional>

#include "platform/method_channel.h"

namespace tovrin::host {

class AppDelegate : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The channel "tovrin/mac_menu", set once by the main window's set-up; a later value
  // replaces an earlier one. The delegate only sends on it.
  void setMenuChannel(platform::MethodChannel channel) { menuChannel_ = std::move(channel); }
  bool hasMenuChannel() const { return menuChannel_.has_value(); }

 public slots:
  // The "Settings…" action: sends "openSettings" without arguments and awaits nothing, so
  // each trigger sends exactly one. Without a menu channel it does nothing.
  void openSettings();
  // The "About Tovrin" action: sends "openAbout" the same way.
  void openAbout();

 private:
  void send(const char* method);

  std::optional<platform::MethodChannel> menuChannel_;
};

}  // namespace tovrin::host
