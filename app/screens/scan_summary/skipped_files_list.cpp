/*
 * Shows skipped paths as a scrolling two-line list. The view builds its own model and delegate as
 * children; the model keeps the error details and derives each text when a role is asked for, and
 * the delegate draws the name and the reason from those roles. Nothing is cached, so a repaint
 * derives its texts again. Row height is a constant shared by the delegate's size hint and the
 * view's own height, and the two must stay in step. The details are set once in the constructor,
 * and the view's height is fixed from them there.
 */
#include "screens/scan_summary/skipped_files_list.h"

#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "screens/scan_summary/skipped_file_reason.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

// "/a/b.jpg" has its last slash at 2 and gives "b.jpg"; text without a slash comes back whole, and
// text that ends in one gives an empty name.
QString lastPathComponent(const std::string& path) {
  const QString text = QString::fromStdString(path);
  const qsizetype slash = text.lastIndexOf(u'/');
  return slash < 0 ? text : text.mid(slash + 1);
}

// A row: the name in the body style, the message under it in small type, each cut with an
// ellipsis at the end.
class SkippedFileDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The row's rectangle loses 4 px at the top and bottom: a row of 44 leaves 36, so 18 for each
  // line. The second line takes the height less the first half, so an odd pixel goes to it rather
  // than being lost.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect box = option.rect.adjusted(0, 4, 0, -4);
    const QFont name = textFont(TextStyle::bodyMedium);
    const QFont message = textFont(TextStyle::bodySmall);
    const int half = box.height() / 2;
    // The view uses one painter for many rows, so the font and pen set here must be undone by the
    // restore at the end.
    painter->save();
    painter->setFont(name);
    painter->setPen(Theme::instance().color(ColorRole::onSurface));
    painter->drawText(QRect(box.left(), box.top(), box.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, box.width()));
    painter->setFont(message);
    painter->setPen(Theme::instance().color(ColorRole::onSurfaceVariant));
    painter->drawText(QRect(box.left(), box.top() + half, box.width(), box.height() - half),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(message).elidedText(index.data(SkippedFilesModel::kMessageRole).toString(),
                                                       Qt::ElideRight, box.width()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Only the height counts here; painting takes its width from the rectangle the view passes in.
    return {0, SkippedFilesList::kRowHeight};
  }
};

}  // namespace

SkippedFilesModel::SkippedFilesModel(std::vector<bridge::DecodeErrorDetailDto> details, QObject* parent)
    : QAbstractListModel(parent), details_(std::move(details)) {}

int SkippedFilesModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(details_.size());
}

QVariant SkippedFilesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const bridge::DecodeErrorDetailDto& detail = details_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) return lastPathComponent(detail.path);
  // The substring test comes first so that the file system is asked only about system errors. This
  // runs whenever the role is read, painting included, so a look at the disk for each row would
  // slow scrolling.
  if (role == kMessageRole) {
    // Only a system error can name a folder (one the walk could not open): the others need no look.
    const bool folder = detail.message.find("(os error ") != std::string::npos &&
                        QFileInfo(QString::fromStdString(detail.path)).isDir();
    return skippedFileReasonText(skippedFileReason(detail.message, folder), *currentLocalizations().catalogue());
  }
  if (role == Qt::ToolTipRole) {
    return QString::fromStdString(detail.path) + QLatin1Char('\n') + QString::fromStdString(detail.message);
  }
  return {};
}

SkippedFilesList::SkippedFilesList(std::vector<bridge::DecodeErrorDetailDto> details, QWidget* parent)
    : QListView(parent) {
  setObjectName(QStringLiteral("summary.skippedFiles"));
  setModel(new SkippedFilesModel(std::move(details), this));
  setItemDelegate(new SkippedFileDelegate(this));
  // Lets the view take one row's size for all of them instead of measuring thousands; it holds
  // because the delegate's hint is constant.
  setUniformItemSizes(true);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport()->setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Needs the model set above, since the height comes from its row count. Rows added later would
  // not change it.
  setFixedHeight(sizeHint().height());
}

QSize SkippedFilesList::sizeHint() const {
  const int rows = model() ? model()->rowCount() : 0;
  // 5 rows give 220; 8 rows would be 352 and are cut to 320, from where the list scrolls.
  return {QListView::sizeHint().width(), std::min(kMaxHeight, rows * kRowHeight)};
}

}  // namespace tovrin::app
