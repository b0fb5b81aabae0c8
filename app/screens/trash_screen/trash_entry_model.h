// The trash screen's rows as a list model: one row per listed entry, in the listing's order.
// A row's title (the photo's shown name) and thumbnail are fetched the first time a view
// asks for them, so only the rows that are looked at cost a lookup or a decode; both stay
// known by path across listings, and the rows that asked change (dataChanged) when they
// arrive. Replacing the rows costs the same for any number of entries: nothing is worked out
// per row until a view asks for it.
//
// Owns its thumbnails; the name resolver must outlive the model. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

#include "bridge/records.h"
#include "screens/trash_screen/trash_thumbnails.h"
#include "services/photos/original_file_name.h"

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

  // Replaces every row (taking the entries over).
  void setEntries(std::vector<bridge::TrashEntryDto> entries);
  const std::vector<bridge::TrashEntryDto>& entries() const { return entries_; }
  const bridge::TrashEntryDto& entryAt(int row) const { return entries_.at(static_cast<size_t>(row)); }

  // The file a row's thumbnail shows: the entry's thumbnail, else its file in the trash.
  static QString thumbnailSource(const bridge::TrashEntryDto& entry);

  TrashThumbnails& thumbnails() { return thumbnails_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  using RowsByPath = QHash<QString, QList<int>>;

  QVariant title(int row) const;
  QVariant thumbnail(int row) const;
  QCoro::Task<> resolveName(QString path);
  static void waitFor(RowsByPath& waiting, const QString& path, int row);
  void arrived(RowsByPath& waiting, const QString& path, int role);

  ResolveFileName resolve_;
  QString unknownName_;
  std::vector<bridge::TrashEntryDto> entries_;
  // Filled lazily from data(), which is const.
  mutable QHash<QString, QString> names_;  // by original path
  mutable QSet<QString> resolving_;
  mutable TrashThumbnails thumbnails_;
  // The rows that asked for a name (by original path) or a thumbnail (by file) not known yet,
  // since the rows were last replaced.
  mutable RowsByPath waitingForName_;
  mutable RowsByPath waitingForThumbnail_;
};

}  // namespace tovrin::app
