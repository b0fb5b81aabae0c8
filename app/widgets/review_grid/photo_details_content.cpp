/*
 * Builds the label and value rows of a photo's details. photoSummaryRows() works from the photo
 * record and, for library photos, from the original name looked up elsewhere; photoExifRows()
 * works from the details passed to it and leaves out what they lack. Labels come from the current
 * catalogue at the time of the call, so the rows must be built again after a change of language.
 */
#include "widgets/review_grid/photo_details_content.h"

#include <QDateTime>

#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/file_format_label.h"
#include "utils/format_bytes.h"

namespace tovrin::app {

namespace {

QString lastSegment(const QString& path) {
  // Skipping empty parts makes "/a/b.jpg/" give "b.jpg"; an empty path or one of slashes alone
  // gives an empty string.
  const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return segments.isEmpty() ? QString() : segments.last();
}

}  // namespace

std::vector<DetailRow> photoSummaryRows(const bridge::PhotoDto& photo, PhotoOrigin origin,
                                        const std::optional<OriginalFileName>& name) {
  const auto texts = currentLocalizations().catalogue();
  const QString path = QString::fromStdString(photo.path);
  std::vector<DetailRow> rows;
  if (origin == PhotoOrigin::file) {
    rows.push_back({catalogueText(texts->photoViewerFileName()), lastSegment(path)});
    rows.push_back({catalogueText(texts->photoViewerPath()), path});
  } else {
    // With no name the row is still added, with an empty value, so the set of rows stays the same
    // once the name arrives.
    rows.push_back({catalogueText(texts->photoViewerFileName()), name ? name->name : QString()});
    QString location;
    // A known folder wins over the general library label. For other origins without a folder the
    // location stays empty.
    if (name && name->folder) {
      location = *name->folder;
    } else if (origin == PhotoOrigin::applePhotos || origin == PhotoOrigin::androidLibrary) {
      location = catalogueText(texts->commonPhotosLibrary());
    }
    rows.push_back({catalogueText(texts->photoViewerLocation()), location});
  }
  if (const auto label = fileFormatLabel(path); label && !label->isEmpty()) {
    rows.push_back({catalogueText(texts->photoViewerFileFormat()), *label});
  }
  rows.push_back({catalogueText(texts->photoViewerFileSize()), formatBytes(photo.fileSize)});
  rows.push_back({catalogueText(texts->photoViewerCaptured()),
                  formatDetailsTimestamp(photo.timestampUnix, catalogueText(texts->commonUnknown()))});
  return rows;
}

std::vector<DetailRow> photoExifRows(const PhotoDetails& details) {
  const auto texts = currentLocalizations().catalogue();
  std::vector<DetailRow> rows;
  // Both sides are needed, as one alone makes no resolution.
  if (details.width && details.height) {
    rows.push_back({catalogueText(texts->photoViewerResolution()),
                    QStringLiteral("%1 × %2").arg(*details.width).arg(*details.height)});
  }
  // Joining a list puts the space in only when both make and model are present.
  QStringList camera;
  if (details.make) camera.append(*details.make);
  if (details.model) camera.append(*details.model);
  if (!camera.isEmpty()) rows.push_back({catalogueText(texts->photoViewerCamera()), camera.join(QLatin1Char(' '))});
  if (details.iso) rows.push_back({catalogueText(texts->photoViewerIso()), *details.iso});
  // The exposure, aperture and focal length are already text, so only the unit or prefix is added:
  // "1/250" becomes "1/250s".
  if (details.exposureTime) {
    rows.push_back({catalogueText(texts->photoViewerShutterSpeed()), *details.exposureTime + QStringLiteral("s")});
  }
  if (details.fNumber)
    rows.push_back({catalogueText(texts->photoViewerAperture()), QStringLiteral("f/") + *details.fNumber});
  if (details.focalLength) {
    rows.push_back({catalogueText(texts->photoViewerFocalLength()), *details.focalLength + QStringLiteral("mm")});
  }
  if (details.dateTimeOriginal) {
    // Shown exactly as given, unlike the capture time in the summary, which is converted to local
    // time.
    rows.push_back({catalogueText(texts->photoViewerExifDateTaken()), *details.dateTimeOriginal});
  }
  return rows;
}

QString formatDetailsTimestamp(std::optional<std::int64_t> unixSeconds, const QString& fallback) {
  // Only a missing value gives the fallback. 0 is a real time and reads 1970-01-01 01:00 where
  // local time was then one hour ahead of UTC.
  if (!unixSeconds) return fallback;
  return QDateTime::fromSecsSinceEpoch(*unixSeconds, Qt::UTC)
      .toLocalTime()
      .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace tovrin::app
