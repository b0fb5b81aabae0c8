// The trash screen's rows as a list model: one row per listed entry, in the listing's order.
// A row's title (the photo's shown name) and thumbnail are fetched the first time a view
// asks for them, so only the rows that are looked at cost a lookup or a decode; both stay
// known by path across listings, and the rows change (dataChanged) when they arrive.
//
// Owns its thumbnails; the name resolver must outlive the model. UI thread only.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "bridge/records.h"
#include "screens/trash_screen/trash_thumbnails.h"
#include "services/original_file_name.h"

namespace tovrin::app {

// How the model learns a photo's name (resolveOriginalFileName in the application).
using ResolveFileName = std::function<QCoro::Task<OriginalFileName>(QString path)>;

class TrashEntryModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    keyRole = Qt::UserRole + 1,  // "entry-" and the entry id, stable across listings
    titleRole,                   // the shown name; empty until resolved
    subtitleRole,                // the trashed-at time, local
    thumbnailRole,               // QImage (null: cannot be decoded); no value while decoding
  };

  // `unknownName`: the title of a library photo whose name is not known.
  TrashEntryModel(ResolveFileName resolve, QString unknownName, QObject* parent = nullptr);

  // Replaces every row.
  void setEntries(std::vector<bridge::TrashEntryDto> entries);
  const std::vector<bridge::TrashEntryDto>& entries() const { return entries_; }
  const bridge::TrashEntryDto& entryAt(int row) const { return entries_.at(static_cast<size_t>(row)); }

  // The file a row's thumbnail shows: the entry's thumbnail, else its file in the trash.
  static QString thumbnailSource(const bridge::TrashEntryDto& entry);

  TrashThumbnails& thumbnails() { return thumbnails_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QVariant title(const bridge::TrashEntryDto& entry) const;
  QVariant thumbnail(const bridge::TrashEntryDto& entry) const;
  QCoro::Task<> resolveName(QString path);
  void rowsChanged(const QHash<QString, QList<int>>& rowsByPath, const QString& path, int role);

  ResolveFileName resolve_;
  QString unknownName_;
  std::vector<bridge::TrashEntryDto> entries_;
  QHash<QString, QList<int>> rowsByOriginal_;
  QHash<QString, QList<int>> rowsByThumbnail_;
  // Filled lazily from data(), which is const.
  mutable QHash<QString, QString> names_;
  mutable QSet<QString> resolving_;
  mutable TrashThumbnails thumbnails_;
};

}  // namespace tovrin::app
