// Whether a folder is kept in sync by a cloud storage service, so that the screens can name
// the service and warn about files that may be online only. Told from the path's text
// (letter case ignored, "\" read as "/"): the folders the providers' clients make by default;
// and from the mount that holds the path: rclone and other cloud FUSE file systems, and
// GVFS's Google Drive and OneDrive folders. Thread-safe.
#pragma once

#include <QString>
#include <optional>

#include "services/photos/mount_table.h"

namespace tovrin::app {

// The provider the path's mount names, else the first its text names: "OneDrive",
// "Dropbox", "Google Drive", "iCloud Drive", "Nextcloud", "ownCloud", "pCloud", "MEGA" or
// "Insync"; nothing for any other path. The one-argument form reads this process's mount
// table (MountTable::current()).
std::optional<QString> cloudProviderName(const QString& path, const MountTable& mounts);
std::optional<QString> cloudProviderName(const QString& path);

// True for a path `cloudProviderName` names, or one inside a "Library/CloudStorage" folder.
bool looksLikeCloudSyncedPath(const QString& path, const MountTable& mounts);
bool looksLikeCloudSyncedPath(const QString& path);

}  // namespace tovrin::app
