// Draws the commit screen's rows (pending_delete_model.h): a heading in the small title
// style, or a photo's card with its 48 x 48 picture (rounded, cropped to cover; a broken-image
// icon when it cannot be read), its name on one line cut with an ellipsis, and the round undo
// button at the end, which asks to send the photo back to undecided. UI thread only.
#pragma once

#include <QStyledItemDelegate>

namespace tovrin::app {

class PendingDeleteDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kHeadingHeight = 40;
  static constexpr int kPhotoHeight = 72;
  static constexpr int kPicture = 48;

  using QStyledItemDelegate::QStyledItemDelegate;

  // Where a photo row's parts stand within its rectangle.
  struct PhotoRowGeometry {
    QRect card, picture, name, undo;
  };
  static PhotoRowGeometry photoRowGeometry(const QRect& row);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 signals:
  // The undo button of the photo row at `row` was clicked.
  void removeRequested(int row);

 private:
  void paintHeading(QPainter* painter, const QRect& rect, const QString& text) const;
  void paintPhoto(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace tovrin::app
