/*
 * Runs a scrolling grid of painted photo cards: scroll range and offset, header, empty message,
 * image requests, hover, presses and keyboard focus. It calls layoutContent(), hitAt(),
 * forEachCard(), forEachItem() and paintContent() for the tab's own content. A state change goes
 * through onRevision() to one queued sync(), which lays out again if the model changed and
 * otherwise repaints the cards whose look differs. Clicks, keys and assistive actions meet in
 * activate(). Rects are in content coordinates, which are viewport coordinates plus the scroll
 * offset. Nothing is laid out before start().
 */
#include "screens/review/review_grid_view.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>

#include "packages/ui_kit/keyed_fades.h"
#include "screens/review/review_grid_accessible.h"
#include "screens/review/review_state.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/review_grid/banded_scroll_bar_style.h"
#include "widgets/review_grid/empty_review_state.h"
#include "widgets/review_grid/grid_focus_navigation.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/scroll_positions.h"

namespace tovrin::app {

namespace {

// A group tab keeps its header (the sort row) above the empty message and 4 px above its
// sections; a flat tab shows its message alone.
bool keepsHeaderWhenEmpty(ReviewTabKind kind) { return ReviewTab::isGroupKind(kind); }
int headerBottomMargin(ReviewTabKind kind) { return ReviewTab::isGroupKind(kind) ? 4 : 0; }

QString emptyText(ReviewTabKind kind) {
  const auto texts = currentLocalizations().catalogue();
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return catalogueText(texts->reviewScreenEmptyExactDuplicates());
    case ReviewTabKind::similar:
      return catalogueText(texts->reviewScreenEmptySimilar());
    case ReviewTabKind::bursts:
      return catalogueText(texts->reviewScreenEmptyBursts());
    case ReviewTabKind::screenshots:
      return catalogueText(texts->reviewScreenEmptyScreenshots());
    case ReviewTabKind::lowQuality:
      return catalogueText(texts->reviewScreenEmptyLowQuality());
    case ReviewTabKind::everythingElse:
      return catalogueText(texts->reviewScreenEmptyEverythingElse());
  }
  return {};
}

}  // namespace

// Sets up and connects only; reading the model and laying it out wait for start().
ReviewGridView::ReviewGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent)
    : QAbstractScrollArea(parent),
      state_(&state),
      kind_(kind),
      loader_(&ImageLoader::instance()),
      checkboxFades_(new KeyedFades(kCheckboxFadeMs, QEasingCurve::Linear, this)) {
  setFrameShape(QFrame::NoFrame);
  // A fade is kept per photo id, so each step repaints the cards in sight that show that photo.
  connect(checkboxFades_, &KeyedFades::levelChanged, this, &ReviewGridView::repaintPhoto);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(reviewTabName(*currentLocalizations().catalogue(), kind));  // the grid is the tab's content
  installReviewGridAccessibility();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(40);
  verticalScrollBar()->setStyle(new BandedScrollBarStyle(verticalScrollBar()));
  // Without tracking, move events come only while a button is held, and the hover would not follow
  // the pointer.
  viewport()->setMouseTracking(true);
  // paintEvent() fills no background, so the viewport must not claim to cover its whole area.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  longPressTimer_.setSingleShot(true);
  longPressTimer_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  connect(&longPressTimer_, &QTimer::timeout, this, [this] {
    if (pressed_.kind != GridHit::Kind::card || pressed_.part != PhotoCardPart::open) return;
    // Set before longPress() runs, so that the release which follows is swallowed by
    // mouseReleaseEvent().
    longPressed_ = true;
    longPress(pressed_);
  });
  connect(&state, &ReviewState::revisionChanged, this, &ReviewGridView::onRevision);
  connect(loader_, &ImageLoader::loaded, this, &ReviewGridView::imageLoaded);
  // The tour's painted targets: the first visible one of each, while the view shows it.
  const std::pair<CoachMarkId, QString> anchors[] = {
      {CoachMarkId::deleteAfterKeep, QStringLiteral("deleteAfterKeep")},
      {CoachMarkId::keepOnlyThis, QStringLiteral("keepOnlyThis")},
      {CoachMarkId::acceptSuggestedKeeper, QStringLiteral("acceptSuggestedKeeper")},
  };
  for (const auto& [id, name] : anchors) {
    // The name is copied into the lambda because the lambda outlives the local array.
    CoachMarkAnchor::attach(viewport(), id, [this, name = name] { return anchorRect(name); });
  }
}

// The loader may be shared and live longer than the view, so what was asked for under this pointer
// is withdrawn.
ReviewGridView::~ReviewGridView() { loader_->forget(this); }

// These strings are part of the key under which scroll offsets are stored; changing one loses the
// offset saved under the old name.
QString ReviewGridView::tabKey(ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return QStringLiteral("exact");
    case ReviewTabKind::similar:
      return QStringLiteral("similar");
    case ReviewTabKind::bursts:
      return QStringLiteral("bursts");
    case ReviewTabKind::screenshots:
      return QStringLiteral("screenshots");
    case ReviewTabKind::lowQuality:
      return QStringLiteral("lowQuality");
    case ReviewTabKind::everythingElse:
      return QStringLiteral("everythingElse");
  }
  return {};
}

QString ReviewGridView::storageKey() const { return QStringLiteral("review.") + tabKey(kind_); }

// The loader is kept as a pointer and used again in the destructor, so it must outlive the view.
// The old one is told to forget this view and is disconnected before the switch; then the images
// are asked for again from the new one.
void ReviewGridView::setImageLoader(ImageLoader& loader) {
  loader_->forget(this);
  disconnect(loader_, &ImageLoader::loaded, this, nullptr);
  loader_ = &loader;
  connect(loader_, &ImageLoader::loaded, this, &ReviewGridView::imageLoaded);
  requestImages();
}

void ReviewGridView::imageLoaded(const ImageKey& key, bool) {
  if (isEmpty() || !viewport()->isVisible()) return;
  // A picture of another width cannot be one of this view's thumbnails.
  if (key.width != kThumbnailWidth) return;
  const std::string path = key.path.toStdString();
  forEachCard(visibleContentRect(), [&](const bridge::PhotoDto& photo, const QRectF& rect) {
    // Compared by file, not by photo, so every card in sight that shows this file is repainted.
    if (thumbnailSource(photo) == path) repaintContentRect(rect);
  });
}

void ReviewGridView::setReviewLayout(const ReviewLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  relayout();
}

// Takes ownership: the former header is deleted at once and the new one becomes a child of the
// viewport, which clips it. Null removes the header.
void ReviewGridView::setHeader(QWidget* header) {
  if (header_ == header) return;
  delete header_;
  header_ = header;
  if (header_) {
    header_->setParent(viewport());
    header_->show();
  }
  relayout();
}

int ReviewGridView::scrollOffset() const { return verticalScrollBar()->value(); }
void ReviewGridView::setScrollOffset(int offset) { verticalScrollBar()->setValue(offset); }

void ReviewGridView::setScrollPositions(ScrollPositions* store) {
  positions_ = store;
  if (!positions_) return;
  // The scroll bar clamps the offset to its present range, so a far offset is restored in full
  // only once the content has been laid out.
  if (const auto offset = positions_->offset(storageKey())) setScrollOffset(*offset);
}

int ReviewGridView::viewportWidthForContent() const { return viewport()->width(); }

// Where the content starts. With a placeholder of 40, a top padding of 16 and a header of 36 on a
// group tab it is 40 + 16 + 36 + 4 = 96; without a header it is 40. It reads headerHeight_, so the
// header must be measured first.
int ReviewGridView::headerBlockBottom() const {
  const QMargins padding = reviewListPadding();
  const int top = layout_.placeholderHeight();
  if (!header_) return top;
  return top + padding.top() + headerHeight_ + headerBottomMargin(kind_);
}

std::optional<ReviewGridView::ShownTab> ReviewGridView::readShownTab() {
  // One empty list shared by all calls, so the pointer comparison below stays equal once the state
  // is gone.
  static const auto none = std::make_shared<const std::vector<ReviewTab>>();
  std::shared_ptr<const std::vector<ReviewTab>> tabs = state_ ? state_->lists().sharedTabs() : none;
  // Lists are compared by pointer: another list object counts as a change even if its contents are
  // equal.
  if (tabs == shown_.tabs) return std::nullopt;
  const ReviewTab* tab = nullptr;
  for (const ReviewTab& candidate : *tabs) {
    if (candidate.kind == kind_) tab = &candidate;
  }
  // Returns what was shown before, together with its list, so a caller can still compare the old
  // tab with the new. The tab pointer points into the list that the shared pointer beside it keeps
  // alive; it is null if the list has no tab of this kind.
  return std::exchange(shown_, ShownTab{std::move(tabs), tab});
}

void ReviewGridView::start() {
  // Must be set before relayout(), which returns at once without it.
  started_ = true;
  readModel();
  relayout();
}

void ReviewGridView::onRevision() {
  // Coalesced: a range selection changes the state once per photo, the view reads it once.
  if (syncPending_) return;
  syncPending_ = true;
  // Runs from the event loop, after the code that changed the state has returned. With this as the
  // context object, the call is dropped if the view is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { sync(); }, Qt::QueuedConnection);
}

void ReviewGridView::sync() {
  // Cleared first, so that a revision raised while the model is read or laid out queues another
  // pass and is not lost.
  syncPending_ = false;
  if (!state_) return;
  if (readModel()) {
    relayout();
  } else if (!isEmpty()) {
    // Only the cards in sight whose look the change touched.
    forEachCard(visibleContentRect(), [&](const bridge::PhotoDto& photo, const QRectF& rect) {
      if (lookChanged(photo)) repaintContentRect(rect);
    });
  }
}

void ReviewGridView::relayout() {
  // Before start() (the subclass's constructor setting its header) there is nothing to lay out.
  if (layingOut_ || !started_) return;
  // Setting the bar's range may show or hide the bar and so resize the viewport, whose
  // resizeEvent() calls relayout(); the flag ends such a nested call at once.
  layingOut_ = true;
  const int width = viewport()->width();
  const QMargins padding = reviewListPadding();
  if (header_) {
    const int headerWidth = std::max(0, width - padding.left() - padding.right());
    headerHeight_ = header_->hasHeightForWidth() ? header_->heightForWidth(headerWidth) : header_->sizeHint().height();
  } else {
    headerHeight_ = 0;
  }
  // The header has to be measured by now, as headerBlockBottom() uses its height.
  contentHeight_ = isEmpty() ? headerBlockBottom() : layoutContent(width);
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  // Read before setRange(), which may already clamp the value; offsetAfterLayout() thus gets the
  // offset the user had.
  const int before = bar->value();
  // A content of 3000 in a viewport of 800 scrolls from 0 to 2200; one that fits gives the range 0
  // to 0.
  bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
  bar->setValue(offsetAfterLayout(before));
  layingOut_ = false;
  // From here on the offset is settled, which the header's place, the empty message and the choice
  // of images depend on.
  placeHeader();
  updateEmptyState();
  requestImages();
  viewport()->update();
}

void ReviewGridView::placeHeader() {
  if (!header_) return;
  const QMargins padding = reviewListPadding();
  const bool shown = !isEmpty() || keepsHeaderWhenEmpty(kind_);
  header_->setVisible(shown);
  // The header is a real widget and does not move with the painted pixels, so it is placed again
  // for each offset. With no placeholder and a top padding of 16, an offset of 300 puts it at y
  // -284.
  header_->setGeometry(padding.left(), layout_.placeholderHeight() + padding.top() - scrollOffset(),
                       std::max(0, viewport()->width() - padding.left() - padding.right()), headerHeight_);
}

void ReviewGridView::updateEmptyState() {
  if (!isEmpty()) {
    if (empty_) empty_->hide();
    return;
  }
  if (!empty_) {
    // Made when a tab is first empty and reused after that; on reuse the text is set again, so it
    // follows the current localisation.
    empty_ = new EmptyReviewState(emptyText(kind_), viewport());
  } else {
    empty_->setMessage(emptyText(kind_));
  }
  // On a group tab the message begins under the header and moves with it; on a flat tab it fills
  // the viewport.
  const int top = keepsHeaderWhenEmpty(kind_) ? headerBlockBottom() - scrollOffset() : 0;
  empty_->setGeometry(0, top, viewport()->width(), std::max(0, viewport()->height() - top));
  empty_->show();
}

QRectF ReviewGridView::visibleContentRect() const {
  return QRectF(0, scrollOffset(), viewport()->width(), viewport()->height());
}

void ReviewGridView::requestImages() {
  // An empty or hidden grid wants no pictures, so earlier requests are withdrawn instead of being
  // left with the loader.
  if (isEmpty() || !viewport()->isVisible()) {
    loader_->forget(this);
    return;
  }
  // First what lies near, which may lay out more (and move the offset), then the images.
  const QRectF seen = visibleContentRect();
  // Half a screen above to one screen below: at offset 1000 in a viewport of 800 this is 600 to
  // 2600.
  visibleChanged(QRectF(0, seen.top() - seen.height() / 2, seen.width(), seen.height() * 2.5));
  // Read again, since laying out more above may have shifted the offset.
  const QRectF visible = visibleContentRect();
  QList<ImageKey> keys = wantedImages(visible);
  // Then a screen's worth below and half of one above, for the next scroll.
  keys += wantedImages(QRectF(0, visible.bottom(), visible.width(), visible.height()));
  keys += wantedImages(QRectF(0, visible.top() - visible.height() / 2, visible.width(), visible.height() / 2));
  loader_->want(this, keys);
}

QList<ImageKey> ReviewGridView::wantedImages(const QRectF& area) const {
  QList<ImageKey> keys;
  forEachCard(area, [&](const bridge::PhotoDto& photo, const QRectF&) { keys.append(thumbnailKey(photo)); });
  return keys;
}

// For content above the view that grew or shrank by delta: at offset 500, a growth of 120 gives
// 620. contentHeight_ must already hold the new height, because the range is set from it first.
void ReviewGridView::shiftAfterChangeAbove(int delta) {
  if (delta == 0) return;
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
  // What the user sees stands where it stood: the offset follows the content, the painted
  // pixels stay (unless the offset could not follow all the way).
  const int wanted = bar->value() + delta;
  // Makes scrollContentsBy() leave the painted pixels alone; the rest of its work, such as placing
  // the header and saving the offset, still runs.
  keepPixels_ = true;
  bar->setValue(wanted);
  keepPixels_ = false;
  // If the bar clamped the offset, say to 0 for offset 40 and delta -100, the kept pixels no
  // longer match the content and all is painted again.
  if (bar->value() != wanted) viewport()->update();
}

// Changes the range alone: no layout and no repaint. The offset stays unless the new range is too
// short for it.
void ReviewGridView::setContentHeight(int height) {
  contentHeight_ = height;
  verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

PhotoCardState ReviewGridView::cardState(const bridge::PhotoDto& photo, const QRectF& cardRect) const {
  PhotoCardState card;
  if (!state_) return card;
  card.decision = state_->decisions().value(photo.id);
  card.selected = state_->isSelected(photo.id);
  // One selected photo is enough to ask for the checkbox on every card.
  card.showCheckbox = !state_->selection().isEmpty();
  // Over the three mark buttons the card does not count as hovered, although the pointer is on it.
  // The rect is compared too, so a photo shown on two cards lights up only the one under the
  // pointer.
  card.hovering = hovered_.kind == GridHit::Kind::card && hovered_.photoId == photo.id &&
                  hovered_.cardRect == cardRect && hovered_.part != PhotoCardPart::keep &&
                  hovered_.part != PhotoCardPart::delete_ && hovered_.part != PhotoCardPart::keepOnly;
  return card;
}

// The part of a card's look that comes from the state. Hover is left out because setHovered()
// repaints for itself.
ReviewGridView::CardLook ReviewGridView::lookOf(const bridge::PhotoDto& photo) const {
  if (!state_) return {};
  return {state_->decisions().value(photo.id), state_->isSelected(photo.id), !state_->selection().isEmpty()};
}

// For painting only: it notes the look that lookChanged() compares with later and asks the fades
// for the checkbox's opacity. Tooltips and assistive tools use cardState(), which leaves no trace.
PhotoCardState ReviewGridView::paintedCardState(const bridge::PhotoDto& photo, const QRectF& cardRect) {
  painted_.insert(photo.id, lookOf(photo));
  PhotoCardState card = cardState(photo, cardRect);
  card.checkboxOpacity = checkboxFades_->level(photo.id, card.showsCheckbox());
  return card;
}

void ReviewGridView::notePaintedMark(const bridge::PhotoDto& photo) { painted_.insert(photo.id, lookOf(photo)); }

bool ReviewGridView::lookChanged(const bridge::PhotoDto& photo) const {
  const auto found = painted_.constFind(photo.id);
  // A photo with no noted look counts as changed, so clearing painted_ costs a needless repaint at
  // worst.
  return found == painted_.cend() || *found != lookOf(photo);
}

// Falls back to the photo's own file when it has no thumbnail. The result refers into the photo
// and is valid only as long as that is.
const std::string& ReviewGridView::thumbnailSource(const bridge::PhotoDto& photo) {
  return photo.thumbnailPath ? *photo.thumbnailPath : photo.path;
}

PhotoCardPart ReviewGridView::hoveredPartOf(std::int64_t photoId, const QRectF& cardRect) const {
  const bool here =
      hovered_.kind == GridHit::Kind::card && hovered_.photoId == photoId && hovered_.cardRect == cardRect;
  // Reports the mark buttons as well, which the hovering flag of cardState() leaves out.
  return here ? hovered_.part : PhotoCardPart::none;
}

ImageKey ReviewGridView::thumbnailKey(const bridge::PhotoDto& photo) {
  return {QString::fromStdString(thumbnailSource(photo)), kThumbnailWidth};
}

CardPicture ReviewGridView::pictureOf(const bridge::PhotoDto& photo) const {
  const ImageKey key = thumbnailKey(photo);
  CardPicture picture;
  if (auto image = loader_->image(key)) {
    picture.image = *image;
  } else {
    // Asked only when there is no picture; with neither a picture nor a failure the image is still
    // to come.
    picture.failed = loader_->hasFailed(key);
  }
  return picture;
}

// Returns true when the press is dealt with and false for a part not handled here, such as
// keepOnly, which is then left to the caller.
bool ReviewGridView::activateCard(const bridge::PhotoDto& photo, PhotoCardPart part, Qt::KeyboardModifiers modifiers,
                                  RangeSelection& anchor, const std::vector<bridge::PhotoDto>& grid,
                                  std::optional<std::int64_t> groupId) {
  if (!state_) return true;
  // Read before anything changes, since both ways of toggling pass on its opposite.
  const bool selected = state_->isSelected(photo.id);
  switch (part) {
    case PhotoCardPart::checkbox:
      toggleSelected(photo, !selected, anchor);
      return true;
    case PhotoCardPart::open:
    case PhotoCardPart::keeperBadge:
    case PhotoCardPart::qualityBadge:
    case PhotoCardPart::formatBadge:
    case PhotoCardPart::screenshotBadge:
      // Shift is tested first, so Shift with Ctrl selects a range and does not toggle.
      if (modifiers.testFlag(Qt::ShiftModifier)) {
        selectRange(photo, anchor, grid);
      } else if (modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier)) {
        toggleSelected(photo, !selected, anchor);
      } else {
        emit openPhoto(photo, groupId);
      }
      return true;
    case PhotoCardPart::keep:
      // The view does not wait for the action to finish.
      detach(state_->performAction(photo, PhotoAction::keep));
      return true;
    case PhotoCardPart::delete_:
      detach(state_->performAction(photo, PhotoAction::delete_));
      return true;
    default:
      return false;
  }
}

void ReviewGridView::selectRange(const bridge::PhotoDto& photo, RangeSelection& anchor,
                                 const std::vector<bridge::PhotoDto>& grid) {
  std::vector<std::int64_t> ids;
  ids.reserve(grid.size());
  for (const bridge::PhotoDto& member : grid) ids.push_back(member.id);
  // The range must hold at least one id, as its front is read next.
  const std::vector<std::int64_t> range = anchor.rangeTo(photo.id, ids);
  // The photo alone is selected directly, with no need to find it in the grid.
  if (range.size() == 1 && range.front() == photo.id) {
    state_->toggleSelected(photo, true);
  } else {
    // The range has to be a run of neighbours in grid order, so its start is all that is searched
    // for: with ids 11, 12, 13, 14 and the range 12 to 14, first is 1 and grid[1] to grid[3] are
    // selected.
    const auto first = std::find(ids.begin(), ids.end(), range.front()) - ids.begin();
    for (std::size_t i = 0; i < range.size(); ++i) state_->toggleSelected(grid[std::size_t(first) + i], true);
  }
  // Sent once for the whole range, not once per photo.
  emit selectionChanged();
}

void ReviewGridView::toggleSelected(const bridge::PhotoDto& photo, bool selected, RangeSelection& anchor) {
  // Deselecting moves the anchor too, so a later Shift-click counts from the photo last toggled.
  anchor.setAnchor(photo.id);
  state_->toggleSelected(photo, selected);
  emit selectionChanged();
}

QString ReviewGridView::tooltipOf(const GridHit& hit) const {
  if (hit.kind != GridHit::Kind::card) return {};
  const bridge::PhotoDto* photo = photoOf(hit);
  if (!photo) return {};
  return photoCardTooltip(hit.part, cardState(*photo, hit.cardRect));
}

bool ReviewGridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is in the viewport, while hitAt() works in content coordinates.
    const GridHit hit = hitAt(QPointF(help->pos()) + QPointF(0, scrollOffset()));
    const QString text = tooltipOf(hit);
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      // Qt hides the tip when the pointer leaves this area, so it has to go back to viewport
      // coordinates.
      const QRect area = hit.rect.translated(0, -scrollOffset()).toAlignedRect();
      QToolTip::showText(help->globalPos(), text, viewport(), area);
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void ReviewGridView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  if (isEmpty()) return;
  // The looks of cards long gone from the screen go now and then; one painted again is
  // noted again.
  if (painted_.size() > 4096) painted_.clear();
  // From here the painter works in content coordinates, so the dirty rect is moved the opposite
  // way before it is passed on.
  painter.translate(0, -scrollOffset());
  paintContent(painter, QRectF(event->rect()).translated(0, scrollOffset()));
  // Painted last, so that the ring lies over the cards.
  if (hasFocus()) paintFocusRing(painter, QRectF(event->rect()).translated(0, scrollOffset()));
}

void ReviewGridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void ReviewGridView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  requestImages();
}

void ReviewGridView::hideEvent(QHideEvent* event) {
  QAbstractScrollArea::hideEvent(event);
  loader_->forget(this);
}

// Runs whenever the bar's value changes, so also for the values set by relayout() and
// shiftAfterChangeAbove().
void ReviewGridView::scrollContentsBy(int, int dy) {
  // What was painted moves with the content; only the strip that comes into view is painted
  // (the header and the empty message are placed again below, not moved with it).
  if (!keepPixels_) viewport()->scroll(0, dy, viewport()->rect());
  placeHeader();
  if (isEmpty()) updateEmptyState();
  requestImages();
  // Offsets that a layout has clamped are saved here as well.
  if (positions_) positions_->save(storageKey(), scrollOffset());
  emit scrolled(scrollOffset());
}

void ReviewGridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  // A press only notes its place; the action waits for a release at the same place.
  pressed_ = hitAt(event->position() + QPointF(0, scrollOffset()));
  longPressed_ = false;
  // Only the image of a card answers to a long press; on other parts the timer stays off.
  if (pressed_.kind == GridHit::Kind::card && pressed_.part == PhotoCardPart::open) longPressTimer_.start();
  event->accept();
}

void ReviewGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  longPressTimer_.stop();
  const GridHit released = hitAt(event->position() + QPointF(0, scrollOffset()));
  // Emptied before any of the returns below, so no later event meets an old press.
  const GridHit pressed = std::exchange(pressed_, GridHit{});
  // A long press selected already: its release opens nothing.
  if (std::exchange(longPressed_, false)) return;
  // Dragging off the control before letting go cancels the click.
  if (released.kind == GridHit::Kind::none || !released.samePlace(pressed) || !released.enabled) return;
  // Done before activate(), which may change the content while the hit's rect still belongs to the
  // present layout.
  focusClicked(released);
  activate(released, event->modifiers());
  event->accept();
}

void ReviewGridView::mouseMoveEvent(QMouseEvent* event) {
  const GridHit hit = hitAt(event->position() + QPointF(0, scrollOffset()));
  // Leaving the pressed part cancels the long press, and coming back does not start it again.
  if (!hit.samePlace(pressed_)) longPressTimer_.stop();
  setHovered(hit);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void ReviewGridView::leaveEvent(QEvent* event) {
  setHovered({});
  QAbstractScrollArea::leaveEvent(event);
}

void ReviewGridView::setHovered(const GridHit& hit) {
  // The rect is compared too, because after a layout the same place may stand elsewhere and need a
  // repaint.
  if (hit.samePlace(hovered_) && hit.cardRect == hovered_.cardRect) return;
  const GridHit previous = std::exchange(hovered_, hit);
  // Both the card left and the card entered are repainted, since both change their hover look.
  repaintContentRect(previous.cardRect);
  repaintContentRect(hit.cardRect);
  viewport()->setCursor(hit.kind != GridHit::Kind::none && hit.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReviewGridView::repaintPhoto(std::int64_t photoId) {
  if (isEmpty()) return;
  forEachCard(visibleContentRect(), [&](const bridge::PhotoDto& photo, const QRectF& rect) {
    if (photo.id == photoId) repaintContentRect(rect);
  });
}

void ReviewGridView::repaintContentRect(const QRectF& rect) {
  if (rect.isEmpty()) return;
  // Widened by the shadow's reach, as the shadow is painted outside the card's rect.
  viewport()->update(rect.translated(0, -scrollOffset())
                         .toAlignedRect()
                         .adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach));
}

// ---- Keyboard and assistive tools ----

namespace {

// The ring stands this far outside the control, clear of the card's shadow.
constexpr qreal kFocusRingGap = 3;
constexpr qreal kFocusRingWidth = 2;

// An empty result also tells handleFocusKey() that the key does not move the focus.
std::optional<FocusMove> focusMoveOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return FocusMove::left;
    case Qt::Key_Right:
      return FocusMove::right;
    case Qt::Key_Up:
      return FocusMove::up;
    case Qt::Key_Down:
      return FocusMove::down;
    case Qt::Key_Home:
      return FocusMove::first;
    case Qt::Key_End:
      return FocusMove::last;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<GridItem> ReviewGridView::itemsIn(const QRectF& area) const {
  std::vector<GridItem> items;
  if (isEmpty()) return items;
  forEachItem(area, [&](const GridItem& item) { items.push_back(item); });
  return items;
}

const bridge::PhotoDto* ReviewGridView::itemPhoto(const GridItem& item) const {
  // photoOf() takes a hit, so the item's place is copied into one; its rects stay unset and must
  // not matter there.
  GridHit hit;
  hit.kind = item.kind;
  hit.photoId = item.photoId;
  hit.groupIndex = item.groupIndex;
  hit.index = item.index;
  return photoOf(hit);
}

PhotoCardState ReviewGridView::itemState(const GridItem& item) const {
  const bridge::PhotoDto* photo = itemPhoto(item);
  return photo ? cardState(*photo, item.rect) : PhotoCardState{};
}

QString ReviewGridView::itemLabel(const GridItem&) const { return {}; }

// Returns false, with nothing done, if the part is not shown, if another control lies at its
// centre or if it is disabled. The rect must belong to the present layout, so callers look the
// item up just before.
bool ReviewGridView::pressItem(const GridItem& item, PhotoCardPart part, Qt::KeyboardModifiers modifiers) {
  const QRectF target = part == PhotoCardPart::none ? item.rect : itemPartRect(item, part);
  if (target.isEmpty()) return false;
  // The same way as a click on the part's centre, so every press goes where a click goes.
  const GridHit hit = hitAt(target.center());
  // A badge over the image (or the star of a copy row) opens the photo as the image does.
  const bool opens = part == PhotoCardPart::open && hit.part != PhotoCardPart::checkbox &&
                     hit.part != PhotoCardPart::keep && hit.part != PhotoCardPart::delete_ &&
                     hit.part != PhotoCardPart::keepOnly;
  const bool samePart = part == PhotoCardPart::none || hit.part == part || opens;
  if (hit.kind != item.kind || hit.photoId != item.photoId || !samePart || !hit.enabled) return false;
  activate(hit, modifiers);
  return true;
}

std::optional<GridItem> ReviewGridView::focusedItem() const {
  // focused_ is a remembered place and no proof that the item still exists; callers get a freshly
  // laid out copy or nothing.
  if (!focused_) return std::nullopt;
  // Where it stood last is the likely place: the whole content is walked only when it moved.
  if (std::optional<GridItem> item = focusedItemIn(focused_->rect)) return item;
  for (const GridItem& item : focusStops()) {
    if (item.samePlace(*focused_)) return item;
  }
  return std::nullopt;
}

std::optional<GridItem> ReviewGridView::focusedItemIn(const QRectF& area) const {
  if (!focused_ || focused_->kind == GridHit::Kind::exactPreview || isEmpty()) return std::nullopt;
  std::optional<GridItem> found;
  forEachItem(area, [&](const GridItem& item) {
    // The walk goes on after a match, so the test of found keeps the first one.
    if (!found && item.samePlace(*focused_)) found = item;
  });
  return found;
}

void ReviewGridView::setFocusedItem(const GridItem& item) {
  // Repaints the old place, or its ring would stay on the screen.
  if (focused_)
    repaintContentRect(focused_->rect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap));
  focused_ = item;
  // Scrolls before the repaint, which turns content into viewport coordinates with the offset then
  // in force.
  scrollToShow(item.rect);
  repaintContentRect(item.rect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap));
  // Comes after the scroll, because an item's interface is valid only while the item is in sight.
  if (hasFocus()) announceGridFocus(*this, item);
}

QRect ReviewGridView::toViewport(const QRectF& contentRect) const {
  // Rounds outwards to whole pixels: a span from 10.4 to 20.6 becomes 10 to 21.
  return contentRect.translated(0, -scrollOffset()).toAlignedRect();
}

std::vector<GridItem> ReviewGridView::focusStops() const {
  std::vector<GridItem> stops;
  if (isEmpty()) return stops;
  // Walks the whole content, not just what is in sight. The order of the walk decides which
  // control moveFocus() takes as the first in sight.
  forEachItem(QRectF(0, 0, viewport()->width(), std::max(contentHeight_, viewport()->height())),
              [&](const GridItem& item) {
                if (item.kind != GridHit::Kind::exactPreview) stops.push_back(item);
              });
  return stops;
}

void ReviewGridView::moveFocus(int key) {
  const std::vector<GridItem> stops = focusStops();
  std::vector<QRectF> rects;
  rects.reserve(stops.size());
  // Stays empty if nothing had the focus yet or the focused item is gone from the content.
  std::optional<std::size_t> from;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    rects.push_back(stops[i].rect);
    if (focused_ && stops[i].samePlace(*focused_)) from = i;
  }
  // Coming to the grid, the focus starts at the first control in sight.
  if (!from) {
    const QRectF visible = visibleContentRect();
    for (std::size_t i = 0; i < stops.size() && !from; ++i) {
      if (stops[i].rect.intersects(visible)) from = i;
    }
    // The key is spent on arriving: the first Down focuses the first control in sight, not the one
    // below it.
    if (from) {
      setFocusedItem(stops[*from]);
      return;
    }
  }
  const std::optional<FocusMove> move = focusMoveOf(key);
  // focusInEvent() passes a key that is no move, so it ends here when no control is in sight.
  if (!move) return;
  // With no stop in that direction the focus stays where it is.
  if (const std::optional<std::size_t> next = nextFocusStop(rects, from, *move)) setFocusedItem(stops[*next]);
}

// Returns true for a key that is used up, even if it changed nothing, so that the scroll area does
// not get it as well.
bool ReviewGridView::handleFocusKey(const QKeyEvent& event) {
  const int key = event.key();
  if (focusMoveOf(key)) {
    moveFocus(key);
    return true;
  }
  const std::optional<GridItem> item = focusedItem();
  const bool card = item && item->kind == GridHit::Kind::card;
  const bool row = item && item->kind == GridHit::Kind::exactRow;
  // Read up front so that the marking keys can skip a decision already in place.
  const PhotoCardState marks = item ? itemState(*item) : PhotoCardState{};
  switch (key) {
    case Qt::Key_Space:
      // The Ctrl modifier makes activateCard() toggle the selection instead of opening the photo.
      // On a copy row the key does nothing.
      if (card) pressItem(*item, PhotoCardPart::open, Qt::ControlModifier);
      if (item && item->kind == GridHit::Kind::acceptSuggestion) pressItem(*item, PhotoCardPart::none);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (card || row) pressItem(*item, PhotoCardPart::open);
      if (item && item->kind == GridHit::Kind::acceptSuggestion) pressItem(*item, PhotoCardPart::none);
      return true;
    case Qt::Key_K:
      // Marks, never clears: the key does what its letter says.
      if ((card || row) && marks.decision != PhotoAction::keep) pressItem(*item, PhotoCardPart::keep);
      return true;
    case Qt::Key_D:
    case Qt::Key_Delete:
      if ((card || row) && marks.decision != PhotoAction::delete_) pressItem(*item, PhotoCardPart::delete_);
      return true;
    default:
      return false;
  }
}

void ReviewGridView::keyPressEvent(QKeyEvent* event) {
  // Shift is not among the tested modifiers, so Shift+K marks just as K does; with Ctrl, Alt or
  // Meta the key goes to the base class.
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && !isEmpty() && handleFocusKey(*event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ReviewGridView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // A click takes the focus to what it clicked (focusClicked), not to the first card.
  if (event->reason() == Qt::MouseFocusReason) return;
  if (const std::optional<GridItem> item = focusedItem()) {
    // Set again although unchanged, to scroll the item into sight, paint its ring and announce it.
    setFocusedItem(*item);
  } else {
    moveFocus(Qt::Key_unknown);  // the first control in sight
  }
}

void ReviewGridView::focusClicked(const GridHit& hit) {
  // Previews are no focus stops, so clicking one leaves the focus where it was.
  if (!hasFocus() || hit.kind == GridHit::Kind::exactPreview) return;
  if (focused_)
    repaintContentRect(focused_->rect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap));
  // Sets the place without setFocusedItem(), so a click neither scrolls nor announces. The card's
  // rect is taken, not the clicked part's, so the ring goes around the whole card.
  focused_ = GridItem{hit.kind, hit.photoId, hit.groupIndex, hit.index, hit.cardRect};
  repaintContentRect(hit.cardRect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap));
}

void ReviewGridView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Only the ring goes; focused_ is kept so that focusInEvent() can return to the same item.
  if (focused_)
    repaintContentRect(focused_->rect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap));
}

void ReviewGridView::scrollToShow(const QRectF& contentRect) {
  const QRectF visible = visibleContentRect();
  // Tested first, so an item that sticks out at both ends is aligned by its top.
  if (contentRect.top() < visible.top()) {
    setScrollOffset(int(std::floor(contentRect.top() - kShadowReach)));
  } else if (contentRect.bottom() > visible.bottom()) {
    // The smallest scroll that shows the bottom with its shadow: a bottom at 1500 in a viewport of
    // 800 gives 700 plus kShadowReach, rounded up so that no part of a pixel is cut off.
    setScrollOffset(int(std::ceil(contentRect.bottom() + kShadowReach - visible.height())));
  }
}

void ReviewGridView::paintFocusRing(QPainter& painter, const QRectF& dirty) {
  // Only a control whose ring meets the painted part can show it: never a walk over the whole
  // content per frame.
  const qreal reach = kFocusRingGap + kFocusRingWidth;
  const std::optional<GridItem> item = focusedItemIn(dirty.adjusted(-reach, -reach, reach, reach));
  if (!item) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Theme::instance().color(ColorRole::primary), kFocusRingWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Grown by the gap, so that the ring's corners run parallel to the card's.
  const qreal radius = PhotoCardGeometry::kCornerRadius + kFocusRingGap;
  painter.drawRoundedRect(item->rect.adjusted(-kFocusRingGap, -kFocusRingGap, kFocusRingGap, kFocusRingGap), radius,
                          radius);
  painter.restore();
}

}  // namespace tovrin::app
