// The commit screen's queue as list rows: the queued photos grouped by their category, groups
// in the order their label first occurs in the queue, photos in queue order within a group,
// each group led by a heading row. A photo row shows the photo's name once resolved (asked
// for the first time the row's name is read) and its small picture (commit_thumbnails.h).
// UI thread only.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/commit/commit_thumbnails.h"
#include "services/deletion/commit_services.h"

namespace tovrin::app {

class PendingDeleteModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    isHeadingRole = Qt::UserRole + 1,  // bool
    photoIdRole,                       // qint64, photo rows only
    thumbnailRole,                     // QImage, null until decoded
    thumbnailFailedRole,               // bool: the picture cannot be read
  };

  // `services` outlives the model.
  PendingDeleteModel(CommitServices& services, std::function<QString(const bridge::PhotoDto&)> categoryLabel,
                     QObject* parent = nullptr);

  // Replaces the queue (the rows are rebuilt).
  void setPending(std::vector<bridge::PhotoDto> photos);
  const std::vector<bridge::PhotoDto>& pending() const { return pending_; }
  // The photo of a photo row; none for a heading.
  std::optional<bridge::PhotoDto> photoAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  // DisplayRole: a heading's label, or a photo's shown name (empty until resolved);
  // ToolTipRole and AccessibleDescriptionRole: a photo's full path.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString heading;       // a heading row's label
    qsizetype photo = -1;  // index into pending_, -1 for a heading
  };
  void resolveName(const bridge::PhotoDto& photo) const;
  void nameResolved(qint64 photoId, const QString& name);
  void thumbnailReady(const QString& path);
  static QString picturePath(const bridge::PhotoDto& photo);

  CommitServices& services_;
  std::function<QString(const bridge::PhotoDto&)> categoryLabel_;
  CommitThumbnails* thumbnails_;
  std::vector<bridge::PhotoDto> pending_;
  std::vector<Row> rows_;
  QHash<qint64, int> rowOfPhoto_;
  QMultiHash<QString, int> rowsOfPicture_;
  mutable QHash<qint64, QString> names_;  // resolved names; an empty text while resolving
};

}  // namespace tovrin::app
