// The common body of the review's tab views (FlatGridView, GroupedGridView): a scroll area
// over the state of the review (ReviewState) and one tab, that paints only what meets the
// viewport, never one widget per photo. It owns the scrolling, the header that scrolls with
// the content, the empty message, the pointer (hover, tooltips, clicks with modifiers, long
// press), the thumbnail requests of the visible cards and the dispatch of card actions to
// the review's operations; the subclass lays out, paints and hit-tests its content.
//
// What the screen uses:
//   - openPhoto(photo, groupId): a plain click on a photo (the swipe review opens there);
//   - selectionChanged(): the view changed the review's selection;
//   - scrolled(offset): the content's vertical offset, for a header that scrolls away;
//   - setReviewLayout, setHeader, setScrollPositions, anchorRect (coach marks), storageKey.
// The view takes the keyboard focus: the arrow keys, Home and End move a focus ring between
// the painted controls (cards, copy rows, accept buttons), Space selects the focused card,
// Enter opens its photo or presses the button, K marks it keep and D or Delete marks it for
// deletion. Assistive tools see the controls as children of the view's accessible interface
// (review_grid_accessible.h).
// Marks, selection and groupings are read from the state on every revision: a mark or a
// selection repaints only; a new list re-lays out and keeps the scroll offset. The view
// never copies the tab's photos: it shares the tabs of the state's lists (ShownTab) and
// lets them go when it reads newer ones.
//
// UI thread only. The state must outlive the view.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/review/review_tab.h"
#include "widgets/review_grid/image_cache.h"
#include "widgets/review_grid/photo_card.h"
#include "widgets/review_grid/photo_card_painter.h"
#include "widgets/review_grid/range_selection.h"
#include "widgets/review_grid/review_layout.h"

namespace tovrin::app {

class EmptyReviewState;
class ImageLoader;
class KeyedFades;
class ReviewState;
class ScrollPositions;

// What the pointer is over: a part of a photo card, or one of the grouped view's controls.
struct GridHit {
  enum class Kind { none, card, acceptSuggestion, exactRow, exactPreview };
  Kind kind = Kind::none;
  std::int64_t photoId = 0;
  int groupIndex = -1;  // among the shown groups; -1 in a flat grid
  int index = -1;       // the photo's place in the flat grid's list; -1 elsewhere
  PhotoCardPart part = PhotoCardPart::none;
  QRectF rect;      // the hit part (content coordinates)
  QRectF cardRect;  // the whole card or row (content coordinates), repainted on hover changes
  bool enabled = true;

  bool samePlace(const GridHit& other) const {
    return kind == other.kind && photoId == other.photoId && groupIndex == other.groupIndex && part == other.part;
  }
};

// One control the view paints that the keyboard and assistive tools reach: a card, a copy
// row, an exact group's preview or a group's accept button.
struct GridItem {
  GridHit::Kind kind = GridHit::Kind::none;
  std::int64_t photoId = 0;  // 0 for an accept button
  int groupIndex = -1;       // among the shown groups; -1 in a flat grid
  int index = -1;            // the photo's place in the flat grid's list; -1 elsewhere
  QRectF rect;               // content coordinates

  bool samePlace(const GridItem& other) const {
    return kind == other.kind && photoId == other.photoId && groupIndex == other.groupIndex;
  }
};

class ReviewGridView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The width thumbnails are decoded at.
  static constexpr int kThumbnailWidth = 320;
  // How far a card's shadow reaches beyond it.
  static constexpr int kShadowReach = 6;

  ~ReviewGridView() override;

  ReviewTabKind tabKind() const { return kind_; }
  // "review." and the tab's key ("review.exact", "review.everythingElse").
  QString storageKey() const;
  static QString tabKey(ReviewTabKind kind);

  void setReviewLayout(const ReviewLayout& layout);
  const ReviewLayout& reviewLayout() const { return layout_; }
  // A widget shown above the content inside the list margins, scrolling with it (the sort
  // header); the view takes it. Null removes it.
  void setHeader(QWidget* header);
  QWidget* header() const { return header_; }

  int scrollOffset() const;
  void setScrollOffset(int offset);
  // Keeps the offset in `store` under storageKey() and starts from the one it holds; the
  // store (owned by the screen) must outlive the view.
  void setScrollPositions(ScrollPositions* store);

  // The rectangle (viewport coordinates) of the first visible control that carries the
  // coach-mark anchor `name` ("deleteAfterKeep", "keepOnlyThis", "acceptSuggestedKeeper"),
  // none when no such control is visible.
  virtual std::optional<QRect> anchorRect(const QString& name) const = 0;
  // The rectangle (viewport coordinates) of a part of the photo's card or row, when laid out.
  virtual std::optional<QRect> partRect(std::int64_t photoId, PhotoCardPart part) const = 0;

  // The loader the view asks for thumbnails (the process's unless a test gives its own).
  void setImageLoader(ImageLoader& loader);

  // The cards' checkbox chips, each fading in and out over 200 ms as it shows and hides
  // (keyed by photo id; for tests that step the clock).
  static constexpr int kCheckboxFadeMs = 200;
  KeyedFades& checkboxFades() const { return *checkboxFades_; }

  // ---- Keyboard and assistive tools ----
  // The controls that meet `area` (content coordinates), in reading order.
  std::vector<GridItem> itemsIn(const QRectF& area) const;
  std::vector<GridItem> visibleItems() const { return itemsIn(visibleContentRect()); }
  // A part of a card or copy row (content coordinates; open is the image or the whole row);
  // empty when the item does not show it.
  virtual QRectF itemPartRect(const GridItem& item, PhotoCardPart part) const = 0;
  // The photo an item shows; null for an accept button or an item no longer shown.
  const bridge::PhotoDto* itemPhoto(const GridItem& item) const;
  // The mark and selection the item's card shows.
  PhotoCardState itemState(const GridItem& item) const;
  // What an accept button says; empty for other items.
  virtual QString itemLabel(const GridItem& item) const;
  // Presses a part of the item (none: the item itself) as a click with `modifiers` would;
  // answers false when the part is not shown or disabled.
  bool pressItem(const GridItem& item, PhotoCardPart part, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The item the keyboard focus is on, when it is still shown.
  std::optional<GridItem> focusedItem() const;
  void setFocusedItem(const GridItem& item);
  QRect toViewport(const QRectF& contentRect) const;

 signals:
  void openPhoto(const tovrin::bridge::PhotoDto& photo, std::optional<std::int64_t> groupId);
  void selectionChanged();
  void scrolled(int offset);

 protected:
  ReviewGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent);

  ReviewState* state() const { return state_; }
  ImageLoader& loader() const { return *loader_; }

  // The tabs of the state's lists the view last read, kept alive while held, and this
  // view's tab among them (null when the tab is not present).
  struct ShownTab {
    std::shared_ptr<const std::vector<ReviewTab>> tabs;
    const ReviewTab* tab = nullptr;
  };
  const ReviewTab* shownTab() const { return shown_.tab; }
  // Reads the state's current tabs. Answers the tabs shown before (alive while the answer is
  // held, to compare with), or none when the lists did not change since the last read.
  std::optional<ShownTab> readShownTab();

  // ---- For the subclass ----
  // Reads the model and lays out; the subclass's constructor calls it last.
  void start();
  // Reads its lists from the state; answers whether they changed (then the view lays out).
  virtual bool readModel() = 0;
  // Lays out for the viewport's width; answers the content's height.
  virtual int layoutContent(int viewportWidth) = 0;
  // Paints what meets `dirty` (content coordinates; the painter is translated and clipped to
  // it). Each card is painted with paintedCardState().
  virtual void paintContent(QPainter& painter, const QRectF& dirty) = 0;
  // Calls `visit(photo, rect)` for each photo shown by what meets `area`, in order: a flat
  // grid's tile, or every member of a group section meeting it, with the rectangle (content
  // coordinates) that shows it (a copy row's: its whole section, whose summary counts every
  // copy's mark). The images, the repaints after a mark and those after an image arrived
  // follow from it.
  using CardVisitor = std::function<void(const bridge::PhotoDto& photo, const QRectF& rect)>;
  virtual void forEachCard(const QRectF& area, const CardVisitor& visit) const = 0;
  virtual GridHit hitAt(const QPointF& contentPoint) const = 0;
  // A click that pressed and released on `hit` (enabled).
  virtual void activate(const GridHit& hit, Qt::KeyboardModifiers modifiers) = 0;
  // A long press on a card's image: selects the photo without opening it.
  virtual void longPress(const GridHit& hit) = 0;
  // The photo a card or row hit stands for, or null.
  virtual const bridge::PhotoDto* photoOf(const GridHit& hit) const = 0;
  // The tooltip at a hit; the card parts' by default.
  virtual QString tooltipOf(const GridHit& hit) const;
  // Whether the tab shows nothing (then the empty message instead of content).
  bool isEmpty() const { return !shown_.tab || shown_.tab->amount() == 0; }
  // The scroll offset after a layout, given the one before (to keep what the user sees).
  virtual int offsetAfterLayout(int offset) { return offset; }
  // An image the view may show arrived (or failed); repaints what shows it by default.
  virtual void imageLoaded(const ImageKey& key, bool ok);
  // What meets the viewport, or is about to (half a screen above, one below), changed
  // (scrolled, laid out); for work beyond images. Called before the images are asked for; it
  // may lay out what comes near and move the offset.
  virtual void visibleChanged(const QRectF& visible) { Q_UNUSED(visible); }
  // Calls `visit` for each control meeting `area` (content coordinates), in reading order.
  using ItemVisitor = std::function<void(const GridItem& item)>;
  virtual void forEachItem(const QRectF& area, const ItemVisitor& visit) const = 0;

  // Where the content below the header starts: the placeholder, then the header block.
  int headerBlockBottom() const;
  int viewportWidthForContent() const;
  // After the subclass changed its layout outside layoutContent.
  void setContentHeight(int height);
  // Keeps what the user sees in place when content above the viewport grew by `delta`,
  // without repainting it.
  void shiftAfterChangeAbove(int delta);
  QRectF visibleContentRect() const;

  // ---- Helpers ----
  PhotoCardState cardState(const bridge::PhotoDto& photo, const QRectF& cardRect) const;
  // cardState() for painting the card, with its checkbox chip's fade: remembers the look it
  // is painted with.
  PhotoCardState paintedCardState(const bridge::PhotoDto& photo, const QRectF& cardRect);
  // Remembers the mark a copy row is painted with.
  void notePaintedMark(const bridge::PhotoDto& photo);
  // Whether the photo's card shows another mark, selection or checkbox than it was painted
  // with (or was never painted).
  bool lookChanged(const bridge::PhotoDto& photo) const;
  // The path of the file the card's thumbnail is decoded from.
  static const std::string& thumbnailSource(const bridge::PhotoDto& photo);
  // Repaints the card or row at `rect` (content coordinates) with the reach of its shadow.
  void repaintContentRect(const QRectF& rect);
  // Repaints what shows the photo in sight (a step of one of its fades).
  void repaintPhoto(std::int64_t photoId);
  CardPicture pictureOf(const bridge::PhotoDto& photo) const;
  // What the pointer is over.
  const GridHit& hovered() const { return hovered_; }
  // The part of the card at `cardRect` under the pointer, none when the pointer is elsewhere.
  PhotoCardPart hoveredPartOf(std::int64_t photoId, const QRectF& cardRect) const;
  static ImageKey thumbnailKey(const bridge::PhotoDto& photo);
  // The card click of the grids: on the image Shift selects the range in `grid`, Ctrl or
  // Meta toggles and moves the anchor, a plain click opens; the checkbox toggles; keep and
  // delete go to the review's operations. Answers false for a part it leaves to the caller
  // (keep only this).
  bool activateCard(const bridge::PhotoDto& photo, PhotoCardPart part, Qt::KeyboardModifiers modifiers,
                    RangeSelection& anchor, const std::vector<bridge::PhotoDto>& grid,
                    std::optional<std::int64_t> groupId);
  void toggleSelected(const bridge::PhotoDto& photo, bool selected, RangeSelection& anchor);
  void selectRange(const bridge::PhotoDto& photo, RangeSelection& anchor, const std::vector<bridge::PhotoDto>& grid);
  void requestImages();
  // Images to decode for what meets `area`, in order.
  QList<ImageKey> wantedImages(const QRectF& area) const;

  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The keys of the focused card; answers whether the key was one of them.
  bool handleFocusKey(const QKeyEvent& event);
  void moveFocus(int key);
  // A click on a control moves the keyboard focus there.
  void focusClicked(const GridHit& hit);
  void scrollToShow(const QRectF& contentRect);
  // The ring of the focused control, when it meets `dirty` (content coordinates).
  void paintFocusRing(QPainter& painter, const QRectF& dirty);
  // The focused control, when it is among those meeting `area` (content coordinates).
  std::optional<GridItem> focusedItemIn(const QRectF& area) const;
  // Every control the keyboard moves between (cards, copy rows, accept buttons).
  std::vector<GridItem> focusStops() const;

  void onRevision();
  void sync();
  void relayout();
  void placeHeader();
  void updateEmptyState();
  void setHovered(const GridHit& hit);

  QPointer<ReviewState> state_;
  ReviewTabKind kind_;
  ShownTab shown_;
  ImageLoader* loader_;
  ReviewLayout layout_;
  QWidget* header_ = nullptr;
  EmptyReviewState* empty_ = nullptr;
  ScrollPositions* positions_ = nullptr;
  int contentHeight_ = 0;
  int headerHeight_ = 0;
  // What each card on screen was last painted with: a mark or a selection repaints only the
  // cards whose look it changed.
  struct CardLook {
    std::optional<PhotoAction> decision;
    bool selected = false;
    bool checkbox = false;
    bool operator==(const CardLook&) const = default;
  };
  CardLook lookOf(const bridge::PhotoDto& photo) const;
  QHash<std::int64_t, CardLook> painted_;
  KeyedFades* checkboxFades_;
  GridHit hovered_;
  GridHit pressed_;
  std::optional<GridItem> focused_;
  bool longPressed_ = false;
  QTimer longPressTimer_;
  bool started_ = false;
  bool layingOut_ = false;
  bool syncPending_ = false;
  bool keepPixels_ = false;  // the offset moves with content changed above the viewport
};

}  // namespace tovrin::app
