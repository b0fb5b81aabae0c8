// The photo details sheet: what is known about one photo, read only. Where it is (file name
// and path, or for a Photos-library photo its name in the library, filled in when the lookup
// answers), its format, size and capture time (local time) from the index, a divider, then
// the camera values read from the file (a spinner while they load; "No EXIF metadata found in
// this file." when none is present, also for a file that cannot be read). The whole text is
// one plain-text document ("photoDetails.sheet"): selected and copied at once, never read as
// rich text.
//
// The swipe review opens it from the bottom with openPhotoDetailsSheet. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "bridge/records.h"
#include "services/photos/original_file_name.h"
#include "services/photos/photo_details.h"
#include "services/photos/photo_origin.h"

class QTextEdit;

namespace tovrin::app {

class PhotoSources;
class Spinner;

class PhotoDetailsSheet final : public QWidget {
  Q_OBJECT

 public:
  using NameLookup = std::function<QCoro::Task<OriginalFileName>(QString path)>;

  // Starts reading the photo's details through `sources` (which must outlive the sheet) and,
  // for a library photo, its name through `lookup` (the process's names by default).
  PhotoDetailsSheet(const bridge::PhotoDto& photo, PhotoSources& sources, NameLookup lookup = {},
                    QWidget* parent = nullptr);

  // The document's plain text, as a copy of all of it gives it.
  QString plainText() const;
  bool isLoadingDetails() const { return !details_.has_value(); }

 private:
  static QCoro::Task<> loadName(QPointer<PhotoDetailsSheet> sheet, NameLookup lookup, QString path);
  static QCoro::Task<> loadDetails(QPointer<PhotoDetailsSheet> sheet, PhotoSources* sources, QString path);
  void rebuild();

  bridge::PhotoDto photo_;
  PhotoOrigin origin_;
  std::optional<OriginalFileName> name_;
  std::optional<PhotoDetails> details_;
  QTextEdit* text_;
  Spinner* spinner_;
};

// Opens the sheet from the bottom over the entry `opener` stands in; completes once closed.
QCoro::Task<> openPhotoDetailsSheet(QWidget* opener, bridge::PhotoDto photo, PhotoSources& sources);

}  // namespace tovrin::app
