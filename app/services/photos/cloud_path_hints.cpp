#include "services/photos/cloud_path_hints.h"

#include <QRegularExpression>

namespace tovrin::app {

namespace {

QString normalized(const QString& path) { return path.toLower().replace(u'\\', u'/'); }

}  // namespace

std::optional<QString> cloudProviderName(const QString& path) {
  const QString text = normalized(path);
  if (text.contains(u"onedrive")) return QStringLiteral("OneDrive");
  if (text.contains(u"dropbox")) return QStringLiteral("Dropbox");
  if (text.contains(u"google drive") || text.contains(u"googledrive")) return QStringLiteral("Google Drive");
  static const QRegularExpression myDrive(QStringLiteral("^[a-z]:/my drive(/|$)"));
  if (myDrive.match(text).hasMatch()) return QStringLiteral("Google Drive");
  if (text.contains(u"icloud") || text.contains(u"/mobile documents/com~apple~clouddocs")) {
    return QStringLiteral("iCloud Drive");
  }
  return std::nullopt;
}

bool looksLikeCloudSyncedPath(const QString& path) {
  return cloudProviderName(path).has_value() || normalized(path).contains(u"/library/cloudstorage/");
}

}  // namespace tovrin::app
