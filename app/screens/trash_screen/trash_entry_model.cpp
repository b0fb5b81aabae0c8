/*
 * Serves the trash rows to a view and fills in names and thumbnails as they are asked for. When
 * data() meets an unknown name or tile, it notes the row under its path and returns at once; when
 * the result comes in, arrived() takes the noted rows and announces their change, and the view
 * asks again and finds the value. Names are kept by original path, so a new listing reuses them.
 */
#include "screens/trash_screen/trash_entry_model.h"

#include <QPointer>

#include "screens/trash_screen/trash_row_text.h"
#include "services/deletion/committed_delete.h"
#include "utils/detached_task.h"

namespace tovrin::app {

TrashEntryModel::TrashEntryModel(ResolveFileName resolve, QString unknownName, QObject* parent)
    : QAbstractListModel(parent), resolve_(std::move(resolve)), unknownName_(std::move(unknownName)) {
  connect(&thumbnails_, &TrashThumbnails::ready, this,
          [this](const QString& path) { arrived(waitingForThumbnail_, path, thumbnailRole); });
}

QString TrashEntryModel::thumbnailSource(const bridge::TrashEntryDto& entry) {
  return QString::fromStdString(entry.thumbnailPath.value_or(entry.trashedPath));
}

void TrashEntryModel::setEntries(std::vector<bridge::TrashEntryDto> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  // The waiting lists hold row numbers, which mean nothing once the rows are replaced. Known names
  // and running lookups are keyed by path and stay valid; a new row with such a path joins the
  // lookup already under way.
  waitingForName_.clear();
  waitingForThumbnail_.clear();
  endResetModel();
}

int TrashEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TrashEntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const bridge::TrashEntryDto& entry = entryAt(index.row());
  switch (role) {
    case keyRole:
      return QStringLiteral("entry-") + QString::fromStdString(entry.id);
    case titleRole:
    case Qt::DisplayRole:
      return title(index.row());
    case subtitleRole:
      return formatTrashedAt(entry.trashedAtUnix);
    case thumbnailRole:
      return thumbnail(index.row());
    default:
      return {};
  }
}

QVariant TrashEntryModel::title(int row) const {
  const QString path = QString::fromStdString(entryAt(row).originalPath);
  const auto known = names_.constFind(path);
  if (known != names_.constEnd()) return *known;
  // The row is noted before the lookup starts, because a task that finishes without suspending
  // calls arrived() before this function returns.
  waitFor(waitingForName_, path, row);
  // Rows sharing an original path share one lookup.
  if (!resolving_.contains(path)) {
    resolving_.insert(path);
    detach(const_cast<TrashEntryModel*>(this)->resolveName(path));
  }
  return QString();
}

QVariant TrashEntryModel::thumbnail(int row) const {
  const QString path = thumbnailSource(entryAt(row));
  const std::optional<QImage> tile = thumbnails_.tile(path);
  // A null image counts as an answer here: it means the file cannot be decoded, and only an absent
  // tile makes the row wait.
  if (tile) return *tile;
  waitFor(waitingForThumbnail_, path, row);
  return {};
}

QCoro::Task<> TrashEntryModel::resolveName(QString path) {
  // The model may be destroyed during the lookup, so no member is touched after the wait until
  // this pointer is checked.
  const QPointer<TrashEntryModel> self(this);
  QCoro::Task<OriginalFileName> resolving = resolve_(path);
  const OriginalFileName name = co_await resolving;
  if (!self) co_return;
  resolving_.remove(path);
  names_.insert(path, shownFileName(name, path, unknownName_));
  arrived(waitingForName_, path, titleRole);
}

void TrashEntryModel::waitFor(RowsByPath& waiting, const QString& path, int row) {
  QList<int>& rows = waiting[path];
  // A view may ask for the same row on every repaint; it is listed once, so it changes once.
  if (!rows.contains(row)) rows.append(row);
}

void TrashEntryModel::arrived(RowsByPath& waiting, const QString& path, int role) {
  // Taking the rows removes the path's entry before any signal goes out, so slots that call data()
  // cannot disturb this loop.
  for (const int row : waiting.take(path)) {
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {role, Qt::DisplayRole});
  }
}

}  // namespace tovrin::app
