/*
 * Names the cloud service behind a folder from two sources: the file system mounted there and the
 * wording of the path. cloudProviderName asks providerOfMount first and turns to providerOfText
 * only when the mount names nobody. Both end in firstMatch over pattern tables that are built
 * once, on first use, and only read afterwards. Nothing is looked up on disk for the text, so a
 * match is a hint and no proof.
 */
#include "services/photos/cloud_path_hints.h"

#include <QRegularExpression>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tovrin::app {

namespace {

// The texts and patterns compared with the result must be lower case and use "/", or they can
// never match.
QString normalized(const QString& path) { return path.toLower().replace(u'\\', u'/'); }

// Patterns on lower-case text, each with the provider it names; compiled once.
using NamedPatterns = std::vector<std::pair<QRegularExpression, QString>>;

NamedPatterns compiled(std::initializer_list<std::pair<const char*, const char*>> patterns) {
  NamedPatterns out;
  for (const auto& [pattern, provider] : patterns) {
    out.emplace_back(QRegularExpression(QString::fromLatin1(pattern)), QString::fromLatin1(provider));
  }
  return out;
}

// FUSE file systems of cloud storage clients, by their type's subtype ("fuse.<subtype>").
const NamedPatterns& cloudFuseTypes() {
  // Patterns ending in "$" need the exact subtype; "^pcloud" and "^mega" also accept longer names
  // that begin so.
  static const NamedPatterns patterns = compiled({
      {"^rclone$", "rclone"},
      {"^onedriver$", "OneDrive"},
      {"^google-drive-ocamlfuse$", "Google Drive"},
      {"^pcloud", "pCloud"},
      {"^mega", "MEGA"},
      {"^s3fs$", "Amazon S3"},
      {"^gcsfuse$", "Google Cloud Storage"},
      {"^dbxfs$", "Dropbox"},
  });
  return patterns;
}

// GVFS shows its remote folders below its FUSE mount, one folder per location:
// "google-drive:host=example.com,user=ann", "onedrive:host=...".
const NamedPatterns& gvfsLocations() {
  static const NamedPatterns patterns = compiled({{"^google-drive:", "Google Drive"}, {"^onedrive:", "OneDrive"}});
  return patterns;
}

// Folders the desktop clients of these providers sync by default, as a path's component.
const NamedPatterns& clientFolders() {
  // Each pattern is bound to whole path components, since these names are short:
  // "/home/ann/mega/x" and "/home/ann/nextcloud-work" match, "/home/ann/omega" and
  // "/home/ann/megapixels" do not.
  static const NamedPatterns patterns = compiled({
      {"(^|/)nextcloud([ _-][^/]*)?(/|$)", "Nextcloud"},
      {"(^|/)owncloud([ _-][^/]*)?(/|$)", "ownCloud"},
      {"(^|/)pclouddrive(/|$)", "pCloud"},
      {"(^|/)mega(sync)?( [^/]*)?(/|$)", "MEGA"},
      {"(^|/)insync(/|$)", "Insync"},
  });
  return patterns;
}

std::optional<QString> firstMatch(const NamedPatterns& patterns, const QString& text) {
  for (const auto& [expression, provider] : patterns) {
    if (expression.match(text).hasMatch()) return provider;
  }
  return std::nullopt;
}

std::optional<QString> providerOfMount(const QString& path, const MountTable& mounts) {
  const std::optional<MountEntry> mount = mounts.mountOf(path);
  if (!mount) return std::nullopt;
  const QString type = mount->fsType.toLower();
  if (type == QLatin1String("fuse.gvfsd-fuse")) {
    // Takes the first component below the mount point; the 1 skips the "/". With the mount at
    // "/run/user/1000/gvfs" (19 characters), the text from position 20 starts with
    // "google-drive:host=...". For the mount point itself the component is empty and matches
    // nothing.
    const QString inside = path.mid(mount->mountPoint.size() + 1).section(u'/', 0, 0).toLower();
    return firstMatch(gvfsLocations(), inside);
  }
  // 5 is the length of "fuse.", so "fuse.rclone" is looked up as "rclone". The GVFS mount is
  // handled above because its type says nothing about the provider.
  if (type.startsWith(QLatin1String("fuse."))) return firstMatch(cloudFuseTypes(), type.mid(5));
  return std::nullopt;
}

std::optional<QString> providerOfText(const QString& path) {
  const QString text = normalized(path);
  // These are plain substring tests, so "OneDrive - Work" counts too. The order decides when a
  // path holds several names: the first test that matches wins.
  if (text.contains(u"onedrive")) return QStringLiteral("OneDrive");
  if (text.contains(u"dropbox")) return QStringLiteral("Dropbox");
  if (text.contains(u"google drive") || text.contains(u"googledrive")) return QStringLiteral("Google Drive");
  // Bound to the root of a drive letter, because "my drive" is too common a name elsewhere: "G:\My
  // Drive\Photos" matches, "C:\Data\My Drive" does not.
  static const QRegularExpression myDrive(QStringLiteral("^[a-z]:/my drive(/|$)"));
  if (myDrive.match(text).hasMatch()) return QStringLiteral("Google Drive");
  if (text.contains(u"icloud") || text.contains(u"/mobile documents/com~apple~clouddocs")) {
    return QStringLiteral("iCloud Drive");
  }
  return firstMatch(clientFolders(), text);
}

}  // namespace

std::optional<QString> cloudProviderName(const QString& path, const MountTable& mounts) {
  // The mount goes first as the stronger sign: an rclone mount at "/home/ann/Dropbox" is named
  // "rclone".
  if (std::optional<QString> provider = providerOfMount(path, mounts)) return provider;
  return providerOfText(path);
}

std::optional<QString> cloudProviderName(const QString& path) {
  return cloudProviderName(path, *MountTable::current());
}

bool looksLikeCloudSyncedPath(const QString& path, const MountTable& mounts) {
  // Catches providers without a name here. The closing "/" means that only paths below the
  // CloudStorage folder match, not the folder itself.
  return cloudProviderName(path, mounts).has_value() || normalized(path).contains(u"/library/cloudstorage/");
}

bool looksLikeCloudSyncedPath(const QString& path) { return looksLikeCloudSyncedPath(path, *MountTable::current()); }

}  // namespace tovrin::app
