/*
 * Lays one review tab's photos out as a flat grid of cards, and paints and hit-tests them.
 * readModel() notices a changed list and drops what was derived from the old one, then
 * layoutContent() builds the grid again. From there a photo's index in photos() is also its tile's
 * index in grid_, and every lookup relies on the two matching. Painting and hit-testing build card
 * geometry from the same options_, so a part is hit where it is drawn.
 */
#include "screens/review/flat_grid_view.h"

#include <QLabel>
#include <QPainter>

#include "screens/review/review_state.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

// For the screenshots tab this gives contained pictures without the screenshot badge, while the
// quality badge stays allowed; the low-quality tab is the reverse. Other kinds keep the defaults.
PhotoCardOptions flatOptions(ReviewTabKind kind) {
  PhotoCardOptions options;
  options.containFit = kind == ReviewTabKind::screenshots || kind == ReviewTabKind::lowQuality;
  options.hideScreenshotBadge = kind == ReviewTabKind::screenshots;
  options.hideQualityBadge = kind == ReviewTabKind::lowQuality;
  return options;
}

QLabel* everythingElseHeader() {
  const auto texts = currentLocalizations().catalogue();
  auto* label = new QLabel(catalogueText(texts->reviewEverythingElseHeader()));
  label->setObjectName(QStringLiteral("review.everythingElseHeader"));
  // Plain text keeps Qt from reading markup characters in a translation as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(textFont(TextStyle::bodySmall));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Theme::instance().color(ColorRole::onSurfaceVariant));
  label->setPalette(palette);
  return label;
}

// The same photos in the same order, with the same facts the cards show (marks and the
// selection are read from the state, not from the copies).
bool samePhotos(const std::vector<bridge::PhotoDto>& a, const std::vector<bridge::PhotoDto>& b) {
  // The form with both end iterators returns false for lists of different length, so an added or
  // removed photo counts as a change.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const bridge::PhotoDto& x, const bridge::PhotoDto& y) {
    return x.id == y.id && x.isKeeper == y.isKeeper && x.isUnusable == y.isUnusable && x.isScreenshot == y.isScreenshot;
  });
}

}  // namespace

FlatGridView::FlatGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent)
    : ReviewGridView(state, kind, parent), options_(flatOptions(kind)) {
  setObjectName(storageKey());
  if (kind == ReviewTabKind::everythingElse) setHeader(everythingElseHeader());
  // Called from this constructor and not the base's, where virtual calls would not yet reach this
  // class's overrides.
  start();
}

// Returns a reference into the shown tab, or to a shared empty list when there is none, so callers
// must not keep it across a change of the tab.
const std::vector<bridge::PhotoDto>& FlatGridView::photos() const {
  static const std::vector<bridge::PhotoDto> none;
  return shownTab() ? shownTab()->flatPhotos : none;
}

bool FlatGridView::readModel() {
  const std::optional<ShownTab> before = readShownTab();
  // A mark or a selection: the lists are the same, the cards read them from the state.
  if (!before) return false;
  static const std::vector<bridge::PhotoDto> none;
  // photos() already reads the new tab here, while `before` holds the old one. A missing tab
  // counts as an empty list, so going from no tab to an empty one is no change. When the lists
  // match, the id index and the grid stay valid.
  if (samePhotos(photos(), before->tab ? before->tab->flatPhotos : none)) return false;
  indexById_.reset();
  // No tile of the old list is left to paint, hit or point the tour at, also when the new
  // list is empty and is never laid out.
  grid_ = FlatGridLayout();
  return true;
}

// Builds the id index on first use after a list change, so repeated lookups don't scan the list.
// If an id occurs twice, the later place wins: ids 7, 9, 7 give 2 for 7.
std::optional<int> FlatGridView::indexOf(std::int64_t photoId) const {
  if (!indexById_) {
    const auto& list = photos();
    indexById_.emplace();
    indexById_->reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) indexById_->insert(list[i].id, static_cast<int>(i));
  }
  const auto found = indexById_->constFind(photoId);
  if (found == indexById_->cend()) return std::nullopt;
  return *found;
}

int FlatGridView::layoutContent(int viewportWidth) {
  const QMargins padding = reviewListPadding();
  // Clamped so that a viewport narrower than its side padding gives width 0, not a negative one.
  const double width = std::max(0, viewportWidth - padding.left() - padding.right());
  grid_ = FlatGridLayout(static_cast<int>(photos().size()), padding.left(), headerBlockBottom() + padding.top(), width,
                         reviewLayout().bodyHeight);
  // Rounded up so the last row is not cut: a bottom of 512.3 counts as 513 before the padding is
  // added.
  return static_cast<int>(std::ceil(grid_.bottom())) + padding.bottom();
}

PhotoCardGeometry FlatGridView::geometryOf(int index) const {
  const bridge::PhotoDto& photo = photos()[std::size_t(index)];
  const QRectF tile = grid_.tile(index);
  return PhotoCardGeometry(tile, photo, options_, cardState(photo, tile));
}

void FlatGridView::paintContent(QPainter& painter, const QRectF& dirty) {
  // With the reach of the shadows around the dirty part.
  const QRectF reach = dirty.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
  // `last` is one past the final index. The lookup goes by height only, so the loop itself skips
  // tiles that lie beside the dirty part.
  const auto [first, last] = grid_.indicesMeeting(reach.top(), reach.bottom());
  for (int index = first; index < last; ++index) {
    const QRectF tile = grid_.tile(index);
    if (!tile.intersects(reach)) continue;
    const bridge::PhotoDto& photo = photos()[std::size_t(index)];
    const PhotoCardState card = paintedCardState(photo, tile);
    const PhotoCardGeometry geometry(tile, photo, options_, card);
    paintPhotoCard(painter, geometry, options_, card, pictureOf(photo), hoveredPartOf(photo.id, tile));
  }
}

// Only the top and bottom of `area` narrow the search, so a visitor can also be given tiles to its
// left or right.
void FlatGridView::forEachCard(const QRectF& area, const CardVisitor& visit) const {
  const auto [first, last] = grid_.indicesMeeting(area.top(), area.bottom());
  for (int index = first; index < last; ++index) visit(photos()[std::size_t(index)], grid_.tile(index));
}

void FlatGridView::forEachItem(const QRectF& area, const ItemVisitor& visit) const {
  const auto [first, last] = grid_.indicesMeeting(area.top(), area.bottom());
  for (int index = first; index < last; ++index) {
    visit({GridHit::Kind::card, photos()[std::size_t(index)].id, -1, index, grid_.tile(index)});
  }
}

QRectF FlatGridView::itemPartRect(const GridItem& item, PhotoCardPart part) const {
  const bridge::PhotoDto* photo = itemPhoto(item);
  // An item whose photo cannot be found has no parts, hence the empty rectangle.
  if (!photo) return {};
  return PhotoCardGeometry(item.rect, *photo, options_, cardState(*photo, item.rect)).rect(part);
}

GridHit FlatGridView::hitAt(const QPointF& contentPoint) const {
  const std::optional<int> index = grid_.indexAt(contentPoint);
  if (!index) return {};
  const PhotoCardGeometry geometry = geometryOf(*index);
  GridHit hit;
  hit.kind = GridHit::Kind::card;
  hit.photoId = photos()[std::size_t(*index)].id;
  hit.index = *index;
  hit.part = geometry.partAt(contentPoint);
  // A point can lie in a tile and still touch no part of the card; the half-filled hit is then
  // dropped for an empty one.
  if (hit.part == PhotoCardPart::none) return {};
  hit.rect = geometry.rect(hit.part);
  hit.cardRect = geometry.card();
  hit.enabled = photoCardPartEnabled(hit.part, cardState(photos()[std::size_t(*index)], hit.cardRect));
  return hit;
}

void FlatGridView::activate(const GridHit& hit, Qt::KeyboardModifiers modifiers) {
  const bridge::PhotoDto* photo = photoOf(hit);
  if (!photo) return;
  const bridge::PhotoDto copy = *photo;  // the action may change the list
  // anchor_ is shared with longPress(), so a selection started by one can be continued by the
  // other.
  activateCard(copy, hit.part, modifiers, anchor_, photos(), std::nullopt);
}

void FlatGridView::longPress(const GridHit& hit) {
  if (const bridge::PhotoDto* photo = photoOf(hit)) toggleSelected(*photo, true, anchor_);
}

// Finds the photo a hit refers to, even if the list changed after the hit was taken. The pointer
// leads into the current list and must not be used once that list changes.
const bridge::PhotoDto* FlatGridView::photoOf(const GridHit& hit) const {
  if (hit.kind != GridHit::Kind::card) return nullptr;
  const auto& list = photos();
  // The place the hit was found at, unless the list changed since.
  if (hit.index >= 0 && std::size_t(hit.index) < list.size() && list[std::size_t(hit.index)].id == hit.photoId) {
    return &list[std::size_t(hit.index)];
  }
  // For a hit on id 20 at index 4, removing an earlier photo moves it to 3; the check above fails
  // and the id lookup finds it. A removed photo gives null.
  const std::optional<int> index = indexOf(hit.photoId);
  return index ? &list[std::size_t(*index)] : nullptr;
}

std::optional<QRect> FlatGridView::partRectAt(int index, PhotoCardPart part) const {
  const QRectF rect = geometryOf(index).rect(part);
  if (rect.isEmpty()) return std::nullopt;
  // Turns content coordinates into viewport ones: at scroll offset 300, a part at y 500 lands at
  // 200. The result is rounded outwards to whole pixels, so it covers the whole part.
  return rect.translated(0, -scrollOffset()).toAlignedRect();
}

std::optional<QRect> FlatGridView::partRect(std::int64_t photoId, PhotoCardPart part) const {
  const std::optional<int> index = indexOf(photoId);
  if (!index) return std::nullopt;
  return partRectAt(*index, part);
}

std::optional<QRect> FlatGridView::anchorRect(const QString& name) const {
  if (name != QStringLiteral("deleteAfterKeep") || !state()) return std::nullopt;
  const QRectF visible = visibleContentRect();
  const auto [first, last] = grid_.indicesMeeting(visible.top(), visible.bottom());
  // Goes in list order and stops at the first kept photo in the visible range; with none there,
  // the anchor has no place.
  for (int index = first; index < last; ++index) {
    if (state()->decisions().holds(photos()[std::size_t(index)].id, PhotoAction::keep)) {
      return partRectAt(index, PhotoCardPart::delete_);
    }
  }
  return std::nullopt;
}

}  // namespace tovrin::app
