/*
 * Paints the trash rows and handles clicks and tooltips on their restore control. layout() alone
 * decides where the parts stand, and painting, clicking and tooltips all call it with the row's
 * rectangle, so what is drawn and what reacts cannot drift apart. Reading the model's title and
 * thumbnail roles while painting is also what sets off their lookup. A click ends in
 * restoreClicked with the row number; the restoring itself is left to whoever listens.
 */
#include "screens/trash_screen/trash_row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "screens/trash_screen/trash_entry_model.h"
#include "screens/trash_screen/trash_row_text.h"
#include "theme/accent_text_colors.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kThumbnailSide = TrashThumbnails::kTileSide;
constexpr int kGap = 16;
constexpr int kControlHeight = 40;
constexpr int kIconSize = 24;
constexpr int kButtonIconSize = 18;
constexpr int kButtonPadding = 12;
constexpr int kButtonIconGap = 8;
constexpr int kTitleHeight = 24;
constexpr int kSubtitleHeight = 20;
constexpr int kLeastTextWidth = 144;  // a file name of 12 letters and a short date and time

}  // namespace

TrashRowDelegate::TrashRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Stores the label and nothing more: its width enters the next layout, and rows already on screen
// keep the old text until they are repainted.
void TrashRowDelegate::setRestoreLabel(const QString& label) { restoreLabel_ = label; }

// With a label 50 wide the full control takes 12 + 18 + 8 + 50 + 12 = 100. A row 400 wide then
// leaves 400 - 48 - 32 - 100 = 220 for the texts, which is enough; at 320 only 140 is left, under
// the least width of 144, so the control shrinks to its icon.
TrashRowLayout TrashRowDelegate::layout(const QRect& row) const {
  TrashRowLayout parts;
  const int labelWidth = textAdvance(textFont(TextStyle::labelLarge), restoreLabel_);
  const int labelledWidth = kButtonPadding + kButtonIconSize + kButtonIconGap + labelWidth + kButtonPadding;
  // Beside the labelled control the name and the date must still have room to be read.
  const int textRoomBesideLabel = row.width() - 2 * kSidePadding - kThumbnailSide - 2 * kGap - labelledWidth;
  parts.compact = restoreIsCompact(labelWidth, row.width()) || textRoomBesideLabel < kLeastTextWidth;
  const int controlWidth = parts.compact ? kControlHeight : labelledWidth;
  // QRect's bottom and right are its last pixels, so the centre of a 72-high row at 0 is 35, not
  // 36. The + 1 terms below make up for this: the 40-high control starts at 16 and leaves 16 free
  // above and below.
  const int middle = row.center().y();
  parts.restore = QRect(row.right() - kSidePadding + 1 - controlWidth, middle - kControlHeight / 2 + 1, controlWidth,
                        kControlHeight);
  parts.thumbnail = QRect(row.left() + kSidePadding, middle - kThumbnailSide / 2 + 1, kThumbnailSide, kThumbnailSide);
  const int textLeft = parts.thumbnail.right() + 1 + kGap;
  // In a very narrow row the control can reach into the text's place; the width then stops at 0
  // instead of turning negative.
  const int textWidth = std::max(0, parts.restore.left() - kGap - textLeft);
  // Title and subtitle are centred as one block 44 high: in a row at 0 it starts at 14, and the
  // subtitle follows at 38.
  const int textTop = middle + 1 - (kTitleHeight + kSubtitleHeight) / 2;
  parts.title = QRect(textLeft, textTop, textWidth, kTitleHeight);
  parts.subtitle = QRect(textLeft, textTop + kTitleHeight, textWidth, kSubtitleHeight);
  return parts;
}

QSize TrashRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The height is the same for every row, whatever its content; the list view counts on this when
  // it only repaints a changed row.
  return {option.rect.width(), kRowHeight};
}

void TrashRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Theme& theme = Theme::instance();
  const TrashRowLayout parts = layout(option.rect);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  paintThumbnail(painter, parts.thumbnail, index.data(TrashEntryModel::thumbnailRole));

  const QFont titleFont = textFont(TextStyle::bodyLarge);
  painter->setFont(titleFont);
  painter->setPen(theme.color(ColorRole::onSurface));
  // Cut in the middle: a file name's end (its number and type) tells it from its neighbours.
  const QString title = QFontMetrics(titleFont).elidedText(index.data(TrashEntryModel::titleRole).toString(),
                                                           Qt::ElideMiddle, parts.title.width());
  painter->drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter, title);

  const QFont subtitleFont = textFont(TextStyle::bodyMedium);
  painter->setFont(subtitleFont);
  painter->setPen(theme.color(ColorRole::onSurfaceVariant));
  const QString subtitle =
      QFontMetrics(subtitleFont)
          .elidedText(index.data(TrashEntryModel::subtitleRole).toString(), Qt::ElideRight, parts.subtitle.width());
  painter->drawText(parts.subtitle, Qt::AlignLeft | Qt::AlignVCenter, subtitle);

  // The mouse-over state covers the whole row, so the cursor's position is compared with the
  // control's box to tint the control alone.
  const bool hovered = (option.state & QStyle::State_MouseOver) && option.widget != nullptr &&
                       parts.restore.contains(option.widget->mapFromGlobal(QCursor::pos()));
  paintRestore(painter, parts, hovered);
  painter->restore();
}

void TrashRowDelegate::paintThumbnail(QPainter* painter, const QRect& box, const QVariant& thumbnail) const {
  const Theme& theme = Theme::instance();
  // A missing value and an undecodable picture both come out as a null image here; the check of
  // the variant further down tells them apart.
  const QImage tile = thumbnail.value<QImage>();
  if (!tile.isNull()) {
    painter->drawImage(box, tile);
    return;
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(theme.color(ColorRole::surfaceContainerHighest));
  painter->drawRoundedRect(box, TrashThumbnails::kCornerRadius, TrashThumbnails::kCornerRadius);
  if (!thumbnail.isValid()) return;  // still decoding
  painter->setFont(iconFont(kIconSize));
  painter->setPen(theme.color(ColorRole::onSurfaceVariant));
  painter->drawText(box, Qt::AlignCenter, iconGlyph(u"broken_image"));
}

void TrashRowDelegate::paintRestore(QPainter* painter, const TrashRowLayout& parts, bool hovered) const {
  const QColor primary = primaryText(Theme::instance().colors());
  if (hovered) {
    QColor layer = primary;
    layer.setAlphaF(0.08);
    painter->setPen(Qt::NoPen);
    painter->setBrush(layer);
    // A radius of half the height rounds the ends fully, and makes the 40 by 40 compact control a
    // circle.
    painter->drawRoundedRect(parts.restore, kControlHeight / 2.0, kControlHeight / 2.0);
  }
  painter->setPen(primary);
  if (parts.compact) {
    painter->setFont(iconFont(kIconSize));
    painter->drawText(parts.restore, Qt::AlignCenter, iconGlyph(u"restore"));
    return;
  }
  // For a control spanning 300 to 399 the icon takes 312 to 329 and the label starts at 338 with a
  // width of 50, exactly the label width layout() measured.
  const QRect icon(parts.restore.left() + kButtonPadding, parts.restore.center().y() - kButtonIconSize / 2 + 1,
                   kButtonIconSize, kButtonIconSize);
  painter->setFont(iconFont(kButtonIconSize));
  painter->drawText(icon, Qt::AlignCenter, iconGlyph(u"restore"));
  const QRect label(icon.right() + 1 + kButtonIconGap, parts.restore.top(),
                    parts.restore.right() - kButtonPadding - icon.right() - kButtonIconGap, parts.restore.height());
  painter->setFont(textFont(TextStyle::labelLarge));
  painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, restoreLabel_);
}

bool TrashRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
  // Only the release of the left button inside the control restores; returning false for anything
  // else leaves the event to the view's usual handling.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton || !layout(option.rect).restore.contains(mouse->position().toPoint()))
    return false;
  emit restoreClicked(index.row());
  return true;
}

bool TrashRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  const TrashRowLayout parts = layout(option.rect);
  // The tooltip is for the icon alone, since the full control already shows its label; other help
  // events go to the base class.
  if (event->type() == QEvent::ToolTip && parts.compact && parts.restore.contains(event->pos())) {
    QToolTip::showText(event->globalPos(), restoreLabel_, view);
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace tovrin::app
