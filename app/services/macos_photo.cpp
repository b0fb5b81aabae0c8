/*
 * Turns one photo's reply map into a MacosPhoto, filling defaults for absent optional values, and
 * that into the ListedPhoto form.
 */
#include "services/macos_photo.h"

#include "utils/reply_values.h"

namespace tovrin::app {

MacosPhoto MacosPhoto::fromMap(const QVariantMap& map) {
  MacosPhoto photo;
  photo.id = requiredText(map, QStringLiteral("id"));
  photo.filename = optionalText(map, QStringLiteral("filename")).value_or(QString());
  photo.uti = optionalText(map, QStringLiteral("uti")).value_or(QString());
  photo.size = optionalWholeNumber(map, QStringLiteral("size")).value_or(0);
  // Stays optional: 0 would be a real time, the start of 1970.
  photo.created = optionalWholeNumber(map, QStringLiteral("created"));
  photo.local = optionalBool(map, QStringLiteral("local")).value_or(true);
  optionalWholeNumber(map, QStringLiteral("modified"));  // checked, not kept
  return photo;
}

ListedPhoto MacosPhoto::toListed() const {
  ListedPhoto listed;
  // Seconds, not milliseconds; without a creation time the listed one keeps its default.
  if (created) listed.created = QDateTime::fromSecsSinceEpoch(*created, Qt::LocalTime);
  listed.local = local;
  listed.size = size;
  return listed;
}

}  // namespace tovrin::app
