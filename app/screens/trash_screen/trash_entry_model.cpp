#include "screens/trash_screen/trash_entry_model.h"

#include <QPointer>

#include "screens/trash_screen/trash_row_text.h"
#include "services/committed_delete.h"
#include "shell/detached_task.h"

namespace tovrin::app {

TrashEntryModel::TrashEntryModel(ResolveFileName resolve, QString unknownName, QObject* parent)
    : QAbstractListModel(parent), resolve_(std::move(resolve)), unknownName_(std::move(unknownName)) {
  connect(&thumbnails_, &TrashThumbnails::ready, this,
          [this](const QString& path) { rowsChanged(rowsByThumbnail_, path, thumbnailRole); });
}

QString TrashEntryModel::thumbnailSource(const bridge::TrashEntryDto& entry) {
  return QString::fromStdString(entry.thumbnailPath.value_or(entry.trashedPath));
}

void TrashEntryModel::setEntries(std::vector<bridge::TrashEntryDto> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  rowsByOriginal_.clear();
  rowsByThumbnail_.clear();
  for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
    rowsByOriginal_[QString::fromStdString(entries_[row].originalPath)].append(row);
    rowsByThumbnail_[thumbnailSource(entries_[row])].append(row);
  }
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
      return title(entry);
    case subtitleRole:
      return formatTrashedAt(entry.trashedAtUnix);
    case thumbnailRole:
      return thumbnail(entry);
    default:
      return {};
  }
}

QVariant TrashEntryModel::title(const bridge::TrashEntryDto& entry) const {
  const QString path = QString::fromStdString(entry.originalPath);
  const auto known = names_.constFind(path);
  if (known != names_.constEnd()) return *known;
  if (!resolving_.contains(path)) {
    resolving_.insert(path);
    detach(const_cast<TrashEntryModel*>(this)->resolveName(path));
  }
  return QString();
}

QVariant TrashEntryModel::thumbnail(const bridge::TrashEntryDto& entry) const {
  const std::optional<QImage> tile = thumbnails_.tile(thumbnailSource(entry));
  return tile ? QVariant(*tile) : QVariant();
}

QCoro::Task<> TrashEntryModel::resolveName(QString path) {
  const QPointer<TrashEntryModel> self(this);
  QCoro::Task<OriginalFileName> resolving = resolve_(path);
  const OriginalFileName name = co_await resolving;
  if (!self) co_return;
  resolving_.remove(path);
  names_.insert(path, shownFileName(name, path, unknownName_));
  rowsChanged(rowsByOriginal_, path, titleRole);
}

void TrashEntryModel::rowsChanged(const QHash<QString, QList<int>>& rowsByPath, const QString& path, int role) {
  for (const int row : rowsByPath.value(path)) {
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {role, Qt::DisplayRole});
  }
}

}  // namespace tovrin::app
