// Paints one trash row: the 48-px thumbnail (a broken-image icon when it cannot be decoded),
// the photo's name and the trashed-at time, and the trailing restore control ("trash.restore"),
// a text button with the restore icon, or the icon alone (tooltip "Restore") when the label
// would take too much of the row (restoreIsCompact) or leave the name and date too little.
// Where each part stands is decided by `layout`, apart from the painting. A click on the
// control emits restoreClicked.
//
// Reads the model's roles (trash_entry_model.h). UI thread only.
#pragma once

#include <QStyledItemDelegate>

namespace tovrin::app {

struct TrashRowLayout {
  QRect thumbnail;
  QRect title;
  QRect subtitle;
  QRect restore;         // the control's clickable box
  bool compact = false;  // the control is the icon alone
};

class TrashRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 72;
  // Rows stand in the page's column, their thumbnails flush with the texts above the list.
  static constexpr int kSidePadding = 0;

  explicit TrashRowDelegate(QObject* parent = nullptr);

  // The restore control's label ("Restore" in the current language).
  void setRestoreLabel(const QString& label);
  const QString& restoreLabel() const { return restoreLabel_; }
  // Restores `row` as a click on its control does (an assistive tool's press).
  void pressRestore(int row) { emit restoreClicked(row); }

  // Where the parts of a row in `row` stand.
  TrashRowLayout layout(const QRect& row) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 signals:
  void restoreClicked(int row);

 private:
  void paintThumbnail(QPainter* painter, const QRect& box, const QVariant& thumbnail) const;
  void paintRestore(QPainter* painter, const TrashRowLayout& parts, bool hovered) const;

  QString restoreLabel_;
};

}  // namespace tovrin::app
