// Where the user's Pictures folder is: the XDG user directory PICTURES, read as xdg-user-dir
// reads it from "$XDG_CONFIG_HOME/user-dirs.dirs" (XDG_CONFIG_HOME unset or empty: ~/.config),
// else ~/Pictures.
//
// Thread-safe; reads one small file.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/environment.h"

namespace tovrin::platform {

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs for the home `home`: the
// quoted value with a leading "$HOME" replaced by `home`; nothing when the line is missing,
// malformed, names a relative path, or names the home itself (which disables the folder).
std::optional<QString> picturesDirFromUserDirs(const QByteArray& userDirs, const QString& home);

// The Pictures folder for `environment` (made or not); nothing without HOME.
std::optional<QString> picturesFolder(const Environment& environment);

}  // namespace tovrin::platform
