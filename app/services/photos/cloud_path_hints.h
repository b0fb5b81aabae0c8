// Whether a folder is kept in sync by a cloud storage service, told from the path's text
// alone (letter case ignored, "\" read as "/"), so that the screens can name the service and
// warn about files that may be online only. Pure and thread-safe.
#pragma once

#include <QString>
#include <optional>

namespace tovrin::app {

// "OneDrive", "Dropbox", "Google Drive" or "iCloud Drive", the first that the path names;
// nothing for any other path.
std::optional<QString> cloudProviderName(const QString& path);

// True for a path `cloudProviderName` names, or one inside a "Library/CloudStorage" folder.
bool looksLikeCloudSyncedPath(const QString& path);

}  // namespace tovrin::app
