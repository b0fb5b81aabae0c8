/*
 * Turns the host's loosely typed map into a photo, key by key, and reduces that photo to the three
 * values the scope counts need. Only the id is mandatory; any other absent key falls back to a
 * default.
 */
#include "services/photos/macos_photo.h"

#include "utils/reply_values.h"

namespace tovrin::app {

MacosPhoto MacosPhoto::fromMap(const QVariantMap& map) {
  MacosPhoto photo;
  photo.id = requiredText(map, QStringLiteral("id"));
  photo.filename = optionalText(map, QStringLiteral("filename")).value_or(QString());
  photo.uti = optionalText(map, QStringLiteral("uti")).value_or(QString());
  photo.size = optionalWholeNumber(map, QStringLiteral("size")).value_or(0);
  photo.created = optionalWholeNumber(map, QStringLiteral("created"));
  // An unreported state counts as local, so it adds nothing to the cloud figures.
  photo.local = optionalBool(map, QStringLiteral("local")).value_or(true);
  photo.path = optionalText(map, QStringLiteral("path")).value_or(QString());
  optionalWholeNumber(map, QStringLiteral("modified"));  // checked, not kept
  return photo;
}

ListedPhoto ListedPhoto::of(std::optional<qint64> createdSeconds, bool local, qint64 size) {
  ListedPhoto listed;
  // Zero is a real instant here (1 January 1970); only an absent value leaves the photo undated.
  if (createdSeconds) listed.created = QDateTime::fromSecsSinceEpoch(*createdSeconds, Qt::UTC);
  listed.local = local;
  listed.size = size;
  return listed;
}

ListedPhoto MacosPhoto::toListed() const { return ListedPhoto::of(created, local, size); }

}  // namespace tovrin::app
