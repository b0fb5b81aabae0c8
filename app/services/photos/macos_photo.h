// One asset of the Photos library as the host lists it ("queryPhotos"), and the summary of a
// listed photo that the scan-scope screens count (library_listing.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tovrin::app {

// A listed photo: its capture instant (none without one; kept in UTC, which is cheap to make
// and compare, and read in local time wherever a calendar date matters), whether its
// full-size file is on this machine, and its size in bytes.
struct ListedPhoto {
  std::optional<QDateTime> created;
  bool local = true;
  qint64 size = 0;

  // A photo created at `createdSeconds` (Unix seconds), if at all.
  static ListedPhoto of(std::optional<qint64> createdSeconds, bool local, qint64 size);
};

struct MacosPhoto {
  QString id;
  QString filename;               // "" when the host gave none
  QString uti;                    // "" when the host gave none
  qint64 size = 0;                // bytes; 0 when the host gave none
  std::optional<qint64> created;  // Unix seconds
  bool local = true;              // the full-size file is on this machine
  QString path;                   // a library read in place: the photo's own file; else ""

  // Reads one item of the host's listing. A missing "id", or any key of the wrong type
  // ("modified" included, which is not kept), throws ReplyFormatError (utils/reply_values.h).
  static MacosPhoto fromMap(const QVariantMap& map);

  ListedPhoto toListed() const;
};

}  // namespace tovrin::app
