/*
 * Flattens the pending photos into one list of headings and photo rows and fills in names and
 * thumbnails as they are first read. data answers at once with what is known and starts the
 * missing work; when a result arrives, dataChanged makes the view read the row again. Results are
 * keyed by photo id or picture path, not by row, because setPending can renumber the rows while
 * work is running.
 */
#include "screens/commit/pending_delete_model.h"

#include <QImage>

#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"

namespace tovrin::app {

namespace {

// Takes the photo by value, since the pending list may be replaced while the name is being
// resolved.
QCoro::Task<> resolveInto(QPointer<PendingDeleteModel> model, CommitServices& services, bridge::PhotoDto photo,
                          std::function<void(PendingDeleteModel&, qint64, const QString&)> done) {
  const QString path = QString::fromStdString(photo.path);
  QCoro::Task<OriginalFileName> resolving = services.resolveName(path);
  const OriginalFileName name = co_await resolving;
  // The model may have been destroyed during the wait.
  if (!model) co_return;
  const auto texts = currentLocalizations().catalogue();
  done(*model, photo.id, shownFileName(name, path, catalogueText(texts->commonUnknown())));
}

}  // namespace

PendingDeleteModel::PendingDeleteModel(CommitServices& services,
                                       std::function<QString(const bridge::PhotoDto&)> categoryLabel, QObject* parent)
    : QAbstractListModel(parent),
      services_(services),
      categoryLabel_(std::move(categoryLabel)),
      thumbnails_(new CommitThumbnails(this)) {
  connect(thumbnails_, &CommitThumbnails::ready, this, &PendingDeleteModel::thumbnailReady);
}

QString PendingDeleteModel::picturePath(const bridge::PhotoDto& photo) {
  // Photos without a thumbnail use their own path, which thus also becomes the key for the
  // picture's rows.
  return QString::fromStdString(photo.thumbnailPath.value_or(photo.path));
}

void PendingDeleteModel::setPending(std::vector<bridge::PhotoDto> photos) {
  // The rows hold indexes into pending_, so both are replaced within one reset and the view never
  // sees them out of step.
  beginResetModel();
  pending_ = std::move(photos);
  // Groups in the order their label first occurs, photos in queue order within each.
  QStringList labels;
  // For photos labelled A, B, A the rows become heading A, photo 0, photo 2, heading B, photo 1.
  QHash<QString, std::vector<qsizetype>> members;
  for (qsizetype i = 0; i < static_cast<qsizetype>(pending_.size()); ++i) {
    const QString label = categoryLabel_(pending_[i]);
    if (!members.contains(label)) labels.append(label);
    members[label].push_back(i);
  }
  rows_.clear();
  // Only the row lookups are rebuilt; names_ is kept, so photos that remain do not have their
  // names resolved again.
  rowOfPhoto_.clear();
  rowsOfPicture_.clear();
  rows_.reserve(pending_.size() + labels.size());
  for (const QString& label : labels) {
    // An index of -1 marks a heading.
    rows_.push_back({label, -1});
    for (const qsizetype photo : members.value(label)) {
      const int row = static_cast<int>(rows_.size());
      rows_.push_back({QString(), photo});
      rowOfPhoto_.insert(pending_[photo].id, row);
      rowsOfPicture_.insert(picturePath(pending_[photo]), row);
    }
  }
  endResetModel();
}

std::optional<bridge::PhotoDto> PendingDeleteModel::photoAt(int row) const {
  // Headings and rows out of range both give nothing, so callers can pass a row number unchecked.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].photo < 0) return std::nullopt;
  return pending_[rows_[row].photo];
}

int PendingDeleteModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PendingDeleteModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[index.row()];
  if (role == isHeadingRole) return row.photo < 0;
  // Headings have text only; they must leave here, as their -1 is no index into pending_.
  if (row.photo < 0) return role == Qt::DisplayRole ? QVariant(row.heading) : QVariant();
  const bridge::PhotoDto& photo = pending_[row.photo];
  switch (role) {
    case Qt::DisplayRole: {
      const auto found = names_.constFind(photo.id);
      if (found != names_.cend()) return *found;
      // Gives an empty name for now; nameResolved announces the real one.
      resolveName(photo);
      return QString();
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      // The full path tells apart photos of the same name in different folders.
      return QString::fromStdString(photo.path);
    case photoIdRole:
      return QVariant::fromValue<qint64>(photo.id);
    case thumbnailRole:
      // The first read of a path also asks for its decode and returns a null image until then.
      return thumbnails_->image(picturePath(photo));
    case thumbnailFailedRole:
      return thumbnails_->failed(picturePath(photo));
    default:
      return {};
  }
}

void PendingDeleteModel::resolveName(const bridge::PhotoDto& photo) const {
  // The empty entry marks the name as asked for, so repaints start no second lookup. It goes in
  // before the task starts, or it could overwrite a name that was found at once.
  names_.insert(photo.id, QString());
  auto* self = const_cast<PendingDeleteModel*>(this);  // the cache fills as rows are first read
  detach(resolveInto(self, services_, photo,
                     [](PendingDeleteModel& model, qint64 id, const QString& name) { model.nameResolved(id, name); }));
}

void PendingDeleteModel::nameResolved(qint64 photoId, const QString& name) {
  names_.insert(photoId, name);
  const auto row = rowOfPhoto_.constFind(photoId);
  // The photo may have left the queue meanwhile; its name stays cached but no row needs a repaint.
  if (row == rowOfPhoto_.cend()) return;
  const QModelIndex at = index(*row);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

void PendingDeleteModel::thumbnailReady(const QString& path) {
  // Several rows can show the same picture path, and each one is repainted. A path no longer
  // listed gives no rows.
  for (const int row : rowsOfPicture_.values(path)) {
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {thumbnailRole, thumbnailFailedRole});
  }
}

}  // namespace tovrin::app
