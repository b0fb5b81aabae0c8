/*
 * Paints the rows of the pending-deletion list and turns clicks on the drawn undo button into
 * removeRequested. There are no child widgets: painting, clicks and tooltips all take their
 * rectangles from photoRowGeometry, so what is drawn and what reacts stay in step. Texts, pictures
 * and the choice between heading and photo come from the model's roles. Reading the thumbnail role
 * during a paint is also what makes the model request the picture.
 */
#include "screens/commit/pending_delete_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "screens/commit/pending_delete_model.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/page_column.h"

namespace tovrin::app {

namespace {

constexpr int kSideMargin = kPageSideInset;
constexpr int kCardGap = 4;
constexpr int kPadding = 12;
constexpr int kUndoSide = 40;
constexpr int kUndoIcon = 24;
constexpr qreal kCardRadius = 12;
constexpr qreal kPictureRadius = 4;

QString undoTooltip() {
  return catalogueText(currentLocalizations().catalogue()->commitReviewScreenRemoveFromQueueTooltip());
}

// The middle part of `image` with the shape of `target`, so that it covers it.
QRect coverSource(const QSize& image, const QSize& target) {
  // The larger ratio makes the picture fill both directions. For a 96 x 64 image and a 48 x 48
  // target the ratios are 0.5 and 0.75; 0.75 gives a 64 x 64 source starting at (16, 0), cutting
  // 16 pixels from each side. The image must not be empty, as its sides are divisors.
  const qreal scale = qMax(qreal(target.width()) / image.width(), qreal(target.height()) / image.height());
  const QSize shown(qRound(target.width() / scale), qRound(target.height() / scale));
  return QRect(QPoint((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

}  // namespace

PendingDeleteDelegate::PhotoRowGeometry PendingDeleteDelegate::photoRowGeometry(const QRect& row) {
  PhotoRowGeometry geometry;
  // In a 72-pixel row starting at 0 the card covers 4 to 67, which leaves 8 pixels between
  // neighbouring cards. Its middle is 35, so the picture covers 11 to 58 and the undo area 15 to
  // 54.
  geometry.card = row.adjusted(kSideMargin, kCardGap, -kSideMargin, -kCardGap);
  const int middle = geometry.card.center().y();
  geometry.picture = QRect(geometry.card.left() + kPadding, middle - kPicture / 2, kPicture, kPicture);
  geometry.undo = QRect(geometry.card.right() - kPadding / 2 - kUndoSide, middle - kUndoSide / 2, kUndoSide, kUndoSide);
  // QRect's right() is the last pixel inside, hence the added 1; the name then starts 16 pixels
  // after the picture. It spans the card's full height so that vertical centring lines it up with
  // the card.
  geometry.name = QRect(QPoint(geometry.picture.right() + 1 + kPadding + 4, geometry.card.top()),
                        QPoint(geometry.undo.left() - kPadding, geometry.card.bottom()));
  return geometry;
}

QSize PendingDeleteDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool heading = index.data(PendingDeleteModel::isHeadingRole).toBool();
  // The heights depend only on the kind of row, so no name or picture has to be loaded to lay out
  // the list.
  return {option.rect.width(), heading ? kHeadingHeight : kPhotoHeight};
}

void PendingDeleteDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // The painter is shared with the view and the other rows, so font, pen and hints are put back at
  // the end.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (index.data(PendingDeleteModel::isHeadingRole).toBool()) {
    paintHeading(painter, option.rect, index.data(Qt::DisplayRole).toString());
  } else {
    paintPhoto(painter, option, index);
  }
  painter->restore();
}

void PendingDeleteDelegate::paintHeading(QPainter* painter, const QRect& rect, const QString& text) const {
  const Theme& theme = Theme::instance();
  painter->setFont(textFont(TextStyle::titleSmall));
  painter->setPen(theme.color(ColorRole::onSurfaceVariant));
  // The 12 pixels are taken only from the top, so the text is centred in the lower 28 of the
  // heading's 40 and sits closer to the photos it introduces.
  const QRect textRect = rect.adjusted(kSideMargin + 4, 12, -kSideMargin, 0);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void PendingDeleteDelegate::paintPhoto(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  const Theme& theme = Theme::instance();
  const PhotoRowGeometry geometry = photoRowGeometry(option.rect);
  painter->setPen(Qt::NoPen);
  painter->setBrush(theme.color(ColorRole::surfaceContainerLow));
  painter->drawRoundedRect(geometry.card, kCardRadius, kCardRadius);

  const QImage picture = index.data(PendingDeleteModel::thumbnailRole).value<QImage>();
  QPainterPath rounded;
  rounded.addRoundedRect(geometry.picture, kPictureRadius, kPictureRadius);
  if (!picture.isNull()) {
    // This inner save keeps the rounded clip to the picture; without the restore the name and undo
    // icon would be clipped away.
    painter->save();
    painter->setClipPath(rounded);
    painter->drawImage(geometry.picture, picture, coverSource(picture.size(), geometry.picture.size()));
    painter->restore();
  } else {
    painter->setBrush(theme.color(ColorRole::surfaceContainerHighest));
    painter->drawPath(rounded);
    // Until the decode ends only the plain placeholder is shown; the icon appears once the model
    // reports a failure.
    if (index.data(PendingDeleteModel::thumbnailFailedRole).toBool()) {
      const QPixmap broken = iconPixmap(u"broken_image", kUndoIcon, theme.color(ColorRole::onSurfaceVariant),
                                        painter->device()->devicePixelRatioF());
      painter->drawPixmap(geometry.picture.center() - QPoint(kUndoIcon / 2, kUndoIcon / 2), broken);
    }
  }

  painter->setFont(textFont(TextStyle::bodyLarge));
  painter->setPen(theme.color(ColorRole::onSurface));
  // Cut in the middle: a file name's end (its number and type) tells it from its neighbours.
  const QString name = index.data(Qt::DisplayRole).toString();
  painter->drawText(geometry.name, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(name, Qt::ElideMiddle, geometry.name.width()));

  const QPixmap undo =
      iconPixmap(u"undo", kUndoIcon, theme.color(ColorRole::onSurfaceVariant), painter->device()->devicePixelRatioF());
  // The centre of a 40-pixel square is its pixel 19; moving back 11 starts the 24-pixel icon at 8
  // and leaves 8 on each side.
  painter->drawPixmap(geometry.undo.center() - QPoint(kUndoIcon / 2 - 1, kUndoIcon / 2 - 1), undo);
}

bool PendingDeleteDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
  // Acts on release only; presses, moves and all events on headings keep the base class's
  // handling.
  if (event->type() != QEvent::MouseButtonRelease || index.data(PendingDeleteModel::isHeadingRole).toBool()) {
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() == Qt::LeftButton && photoRowGeometry(option.rect).undo.contains(mouse->position().toPoint())) {
    // Sends the row number as it is now, headings included; PendingDeleteModel::photoAt takes the
    // same numbering. Returning true marks the click as handled.
    emit removeRequested(index.row());
    return true;
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool PendingDeleteDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  // Only the undo area gets its own text; elsewhere the base class shows the model's tooltip,
  // which for a photo is its path.
  if (event->type() == QEvent::ToolTip && !index.data(PendingDeleteModel::isHeadingRole).toBool() &&
      photoRowGeometry(option.rect).undo.contains(event->pos())) {
    QToolTip::showText(event->globalPos(), undoTooltip(), view);
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace tovrin::app
