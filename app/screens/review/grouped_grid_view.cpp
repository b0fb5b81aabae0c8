/*
 * Builds and runs the review tab of photo groups: exact copies appear as a stacked preview beside
 * a list of rows, other groups as cards in justified rows. readModel turns the shown groups into
 * sections, layoutContent gives each one a height, and placeSections stacks them, so painting, hit
 * testing and lookups find sections by binary search on their tops. Similar groups start with an
 * estimated height and are packed near the viewport, then again as thumbnail ratios arrive, while
 * a scroll anchor holds the view still. Section rectangles are relative to the section's origin,
 * and sectionOrigin moves them into content coordinates.
 */
#include "screens/review/grouped_grid_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "packages/ui_kit/keyed_fades.h"
#include "screens/review/review_state.h"
#include "theme/accent_text_colors.h"
#include "theme/breakpoints.h"
#include "theme/color_scheme.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "utils/file_format_label.h"
#include "utils/format_bytes.h"
#include "widgets/review_grid/aspect_ratios.h"
#include "widgets/review_grid/capture_date_format.h"
#include "widgets/review_grid/card_colors.h"
#include "widgets/review_grid/card_icons.h"
#include "widgets/review_grid/format_badge.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/justified_rows.h"

namespace tovrin::app {

namespace {

constexpr double kAcceptButtonHeight = 36;
constexpr double kAcceptIcon = 16;
// The largest share of the window's width the accept button may take, so that a long label leaves
// room for the group's title.
constexpr double kMaxAcceptShare = 0.6;

// Compares order as well as content, so a reordered list counts as new. Only the ids, the kind and
// the three flags are looked at: a change in another field, such as the file size, does not
// rebuild the sections.
bool sameMembers(const std::vector<bridge::GroupDto>& a, const std::vector<bridge::GroupDto>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const bridge::GroupDto& x, const bridge::GroupDto& y) {
    return x.id == y.id && x.kind == y.kind &&
           std::equal(x.photos.begin(), x.photos.end(), y.photos.begin(), y.photos.end(),
                      [](const bridge::PhotoDto& p, const bridge::PhotoDto& q) {
                        return p.id == q.id && p.isKeeper == q.isKeeper && p.isUnusable == q.isUnusable &&
                               p.isScreenshot == q.isScreenshot;
                      });
  });
}

// A row's background inside the copy list's rounded corners: the first and last rows keep them.
void fillExactRowBackground(QPainter& painter, const QRectF& row, bool first, bool last, const QColor& colour) {
  // The radius is one less than the list's, to sit inside its outline. Where a row needs square
  // ends the rounded rectangle is stretched a radius beyond the row, and the clip cuts the rounded
  // part off. A middle row is stretched both ways and comes out as a plain rectangle; a single
  // row, both first and last, keeps all four corners.
  QPainterPath background;
  const qreal radius = ExactGroupLayout::kCornerRadius - 1;
  background.addRoundedRect(row.adjusted(0, first ? 0 : -radius, 0, last ? 0 : radius), radius, radius);
  painter.save();
  painter.setClipRect(row);
  painter.fillPath(background, colour);
  painter.restore();
}

// Alpha 36 of 255 is about 14 percent, so the row's text stays readable through the tint.
QColor selectedRowTint() {
  QColor tint = Theme::instance().color(ColorRole::primary);
  tint.setAlpha(36);
  return tint;
}

// A selected copy: a bar in the primary colour along the row's leading edge and a ticked
// circle on its thumbnail's corner, as a selected card is outlined and ticked.
void paintSelectedRowMarks(QPainter& painter, const QRectF& row, const QRectF& thumbnail) {
  const QColor primary = Theme::instance().color(ColorRole::primary);
  constexpr int kTick = 18;
  // The 18 pixel tick starts 14 pixels before the thumbnail's right and bottom edges, so it hangs
  // 4 pixels over the corner.
  const QPointF corner(thumbnail.right() - kTick + 4, thumbnail.bottom() - kTick + 4);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(primary);
  painter.drawRoundedRect(QRectF(row.left() + 2, row.top() + 6, 3, row.height() - 12), 1.5, 1.5);
  // A disc of the surface colour goes under the icon, so that the picture does not show through
  // the icon's open parts. It is a pixel smaller on each side to stay hidden behind the icon's
  // rim.
  painter.setBrush(Theme::instance().color(ColorRole::surface));
  painter.drawEllipse(QRectF(corner, QSizeF(kTick, kTick)).adjusted(1, 1, -1, -1));
  painter.drawPixmap(corner, cardIcon(u"check_circle", kTick, primary));
  painter.restore();
}

// Works on its own copy of the layout. The height is a size and not a position, so it stays as it
// is.
ExactGroupLayout translated(ExactGroupLayout layout, const QPointF& by) {
  layout.preview.translate(by);
  layout.list.translate(by);
  for (QRectF& row : layout.rows) row.translate(by);
  layout.summary.translate(by);
  return layout;
}

// A similar group's cards packed into justified rows below its header line.
std::vector<QRectF> packedCards(int count, const std::function<std::optional<double>(int)>& ratioOf, double width) {
  // Cards are stored by member index, so the result lines up with the group's photos. The first
  // row starts below the header line: the coordinates are relative to the section's top, not to
  // the top of the cards.
  std::vector<QRectF> cards(static_cast<std::size_t>(count));
  const double cardHeight = PhotoCardGeometry::cardHeight(kJustifiedImageHeight);
  double y = GroupedGridView::kHeaderLineHeight;
  for (const JustifiedRow& row : packJustifiedRows(count, ratioOf, width)) {
    double x = 0;
    for (const JustifiedItem& item : row) {
      cards[std::size_t(item.index)] = QRectF(x, y, item.width, cardHeight);
      x += item.width + kJustifiedGap;
    }
    y += cardHeight + kJustifiedGap;
  }
  return cards;
}

}  // namespace

// The fades are a child of the view, so Qt deletes them with it. start() comes last, when the
// fades exist and their level changes are connected to the repaint of the photo's row.
GroupedGridView::GroupedGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent)
    : ReviewGridView(state, kind, parent), rowTints_(new KeyedFades(kRowTintFadeMs, QEasingCurve::Linear, this)) {
  setObjectName(storageKey());
  connect(rowTints_, &KeyedFades::levelChanged, this, &GroupedGridView::repaintPhoto);
  start();
}

// ---- Model ----

const std::vector<bridge::GroupDto>& GroupedGridView::groups() const {
  // A static empty list lets the method return a reference even while no tab is shown.
  static const std::vector<bridge::GroupDto> none;
  return shownTab() ? shownTab()->groups : none;
}

// Returns whether a new layout is needed. Marks and selection are read from the state when
// painting, so most changes of a mark need no layout.
bool GroupedGridView::readModel() {
  const std::optional<ShownTab> before = readShownTab();
  static const std::vector<bridge::GroupDto> none;
  // A different member list discards all sections, with their packing and heights. modelChanged_
  // then makes layoutContent lay out each section and drop the scroll anchor, whose index could
  // now name another group.
  if (before && !sameMembers(groups(), before->tab ? before->tab->groups : none)) {
    sections_.assign(groups().size(), Section{});
    exactSections_.clear();
    for (std::size_t i = 0; i < groups().size(); ++i) {
      sections_[i].exact = groups()[i].kind == "exact_duplicate";
      if (sections_[i].exact) exactSections_.push_back(int(i));
    }
    // The waiting lists hold section indices, which mean nothing after the list has changed.
    // visibleChanged registers the new sections again as they come near.
    unmeasured_.clear();
    modelChanged_ = true;
    return true;
  }
  // The same members: the marks are read from the state. A mark can show or hide an exact
  // group's summary lines, which changes its height.
  bool changed = false;
  for (const int index : exactSections_) {
    // Compares the lines the marks ask for now with those the last layout made room for. The first
    // mark in a group goes from 0 lines to 1, so the section is marked dirty; a second keep mark
    // leaves it at 1 and needs no layout.
    if (summaryLinesOf(index) != sections_[std::size_t(index)].summaryLines) {
      sections_[std::size_t(index)].dirty = true;
      changed = true;
    }
  }
  return changed;
}

// Reads the flag readModel stored, which spares a string comparison at each call. The index must
// be a valid section.
bool GroupedGridView::isExact(int index) const { return sections_[std::size_t(index)].exact; }

// Returns copies, in the group's order, because the action that receives them may change the
// state's lists. Empty when the group has no suggested keeper.
std::vector<bridge::PhotoDto> GroupedGridView::suggestionsOf(int index) const {
  std::vector<bridge::PhotoDto> suggestions;
  for (const bridge::PhotoDto& photo : groups()[std::size_t(index)].photos) {
    if (photo.isKeeper) suggestions.push_back(photo);
  }
  return suggestions;
}

// The first suggested keeper, or the first photo when there is none. The group must hold at least
// one photo, and the reference lasts as long as the state's list.
const bridge::PhotoDto& GroupedGridView::representativeOf(int index) const {
  const auto& photos = groups()[std::size_t(index)].photos;
  const auto keeper = std::find_if(photos.begin(), photos.end(), [](const bridge::PhotoDto& p) { return p.isKeeper; });
  return keeper != photos.end() ? *keeper : photos.front();
}

// The number of lines must match what exactSummary returns for the same marks, since the layout
// reserves room by this count. With three copies: no marks give 0, one keep and two deletes give
// 1, three deletes give 2 because the warning line is added.
int GroupedGridView::summaryLinesOf(int index) const {
  if (!state()) return 0;
  const auto& photos = groups()[std::size_t(index)].photos;
  std::size_t keep = 0;
  std::size_t deletes = 0;
  for (const bridge::PhotoDto& photo : photos) {
    const auto mark = state()->decisions().value(photo.id);
    if (mark == PhotoAction::keep) ++keep;
    if (mark == PhotoAction::delete_) ++deletes;
  }
  if (keep == 0 && deletes == 0) return 0;
  return deletes == photos.size() ? 2 : 1;
}

QString GroupedGridView::headerText(int index) const {
  const auto texts = currentLocalizations().catalogue();
  // Sections count from 0, the shown group numbers from 1.
  const auto number = std::int64_t(index) + 1;
  const auto count = std::int64_t(groups()[std::size_t(index)].photos.size());
  if (isExact(index)) return catalogueText(texts->reviewScreenExactGroupHeader(number, count));
  if (tabKind() == ReviewTabKind::bursts) return catalogueText(texts->reviewBurstGroupHeader(number, count));
  return catalogueText(texts->reviewScreenGroupHeader(number, count));
}

QString GroupedGridView::acceptText(int index) const {
  const auto& photos = groups()[std::size_t(index)].photos;
  const auto suggestions =
      std::int64_t(std::count_if(photos.begin(), photos.end(), [](const bridge::PhotoDto& p) { return p.isKeeper; }));
  // An empty text stands for no suggestion. In that case acceptRectIn returns before it asks for
  // the label, so an empty label is not measured.
  if (suggestions == 0) return {};
  return catalogueText(currentLocalizations().catalogue()->reviewScreenAcceptSuggestedKeeper(suggestions));
}

// Builds the lines summaryLinesOf counted. With copies of 4 MB each, one kept and two marked for
// deletion, the first line gets 1, 2 and 8 MB; the warning is added only when the deletes equal
// the number of photos.
QStringList GroupedGridView::exactSummary(int index) const {
  if (!state()) return {};
  const auto& photos = groups()[std::size_t(index)].photos;
  std::int64_t keep = 0;
  std::int64_t deletes = 0;
  qint64 freed = 0;
  for (const bridge::PhotoDto& photo : photos) {
    const auto mark = state()->decisions().value(photo.id);
    if (mark == PhotoAction::keep) ++keep;
    if (mark == PhotoAction::delete_) {
      ++deletes;
      // Only copies marked for deletion count as freed space; kept and undecided ones add nothing.
      freed += photo.fileSize;
    }
  }
  if (keep == 0 && deletes == 0) return {};
  const auto texts = currentLocalizations().catalogue();
  QStringList lines{catalogueText(texts->reviewScreenExactSummary(keep, deletes, formatBytes(freed).toStdString()))};
  if (deletes == std::int64_t(photos.size())) lines.append(catalogueText(texts->reviewScreenExactAllMarked()));
  return lines;
}

// Fonts made once for the pass (a font made anew looks its engine up again at each use) and the
// host's zone read once.
struct GroupedGridView::CopyRowPaint {
  QFont name = exactNameFont();
  QFont small = textFont(TextStyle::bodySmall);
  CaptureDateFormatter dates;
};

// For a single line outside a paint pass: it makes its own date formatter, while the painting
// hands in the one shared by its rows.
QString GroupedGridView::exactMetaLine(const bridge::PhotoDto& photo) const {
  return exactMetaLine(photo, CaptureDateFormatter());
}

// Parts that are missing are left out of the list before joining, so a photo without a known
// format or timestamp shows no stray separator. The size is there in each case. The date's form
// depends on whether the window has reached the medium breakpoint.
QString GroupedGridView::exactMetaLine(const bridge::PhotoDto& photo, const CaptureDateFormatter& dates) const {
  QStringList parts;
  if (const auto label = fileFormatLabel(QString::fromStdString(photo.path)); label && !label->isEmpty()) {
    parts.append(*label);
  }
  parts.append(formatBytes(photo.fileSize));
  if (photo.timestampUnix) {
    parts.append(dates.format(*photo.timestampUnix, window()->width() >= kBreakpointMediumWidth));
  }
  return parts.join(QStringLiteral(" · "));
}

// Until the lookup has finished this gives a default-constructed name. visibleChanged starts the
// lookup, and resolveName stores the result here.
OriginalFileName GroupedGridView::nameOf(const bridge::PhotoDto& photo) const {
  return names_.value(QString::fromStdString(photo.path));
}

// The path is taken by value because the coroutine needs its own copy after the caller has gone
// on, and the view by QPointer because it may be destroyed while the lookup runs.
QCoro::Task<> GroupedGridView::resolveName(QPointer<GroupedGridView> view, QString path) {
  auto lookup = resolveOriginalFileName(path);
  const OriginalFileName name = co_await lookup;
  // Must be checked after the wait and before the first use of the view. A repaint is enough
  // afterwards: the height of an exact group depends on its number of copies and summary lines,
  // not on its names.
  if (!view) co_return;
  view->names_.insert(path, name);
  view->viewport()->update();
}

// Painting, eliding and the star's position must all use this same font, or the star would not
// stand right after the name.
QFont GroupedGridView::exactNameFont() {
  QFont font = textFont(TextStyle::bodyMedium);
  font.setWeight(QFont::DemiBold);
  return font;
}

QString GroupedGridView::shownName(const bridge::PhotoDto& photo, const QRectF& nameColumn,
                                   const QFont& nameFont) const {
  // The 19 pixels are the star's 15 and the gap of 4 before it in exactStarRect. In a column of
  // 200 the name is cut to 181 at most, so the star starts at 185 at the latest and ends at the
  // column's edge.
  const double starRoom = photo.isKeeper ? 19 : 0;
  return elidedTexts_.cut(nameFont, nameOf(photo).name, std::max(0.0, nameColumn.width() - starRoom));
}

// For hit tests and lookups, which have neither a font nor the cut name at hand. It works both out
// as the painting does, so the clickable star is the painted one.
QRectF GroupedGridView::exactStarRect(const bridge::PhotoDto& photo, const QRectF& row) const {
  if (!photo.isKeeper) return {};
  const QFont nameFont = exactNameFont();
  return exactStarRect(photo, row, nameFont, shownName(photo, ExactGroupLayout::rowParts(row).nameColumn, nameFont));
}

// The name stands on the first line of a text block centred in the column: two lines, or three
// when the folder is known. paintExactRow centres its text in the same way, and the two must
// change together. The star is centred within that first line.
QRectF GroupedGridView::exactStarRect(const bridge::PhotoDto& photo, const QRectF& row, const QFont& nameFont,
                                      const QString& shown) const {
  if (!photo.isKeeper) return {};
  const QRectF column = ExactGroupLayout::rowParts(row).nameColumn;
  const int lines = nameOf(photo).folder ? 3 : 2;
  const double top = column.center().y() - lines * kExactLineHeight / 2;
  const double x = column.left() + QFontMetricsF(nameFont).horizontalAdvance(shown) + 4;
  return QRectF(x, top + (kExactLineHeight - 15) / 2, 15, 15);
}

// ---- Layout ----

int GroupedGridView::layoutContent(int viewportWidth) {
  const QMargins padding = reviewListPadding();
  contentLeft_ = padding.left();
  const double width = std::max(0, viewportWidth - padding.left() - padding.right());
  const int screenWidth = window()->width();
  // Width decides how cards are packed, the window's width limits the accept button, and the
  // body's height goes into the exact groups' layout. A change in one of them makes each section's
  // stored layout out of date.
  const bool geometryChanged =
      width != laidWidth_ || screenWidth != laidScreenWidth_ || reviewLayout().bodyHeight != laidBodyHeight_;
  // Taken before a section is laid out or moved, because it relates the current offset to the old
  // tops. offsetAfterLayout uses it once the new tops are in place.
  anchor_ = modelChanged_ ? ScrollAnchor{} : captureAnchor();
  laidWidth_ = width;
  laidScreenWidth_ = screenWidth;
  laidBodyHeight_ = reviewLayout().bodyHeight;
  sectionsTop_ = headerBlockBottom();
  // A new width or model leaves every similar section unpacked until it comes near the
  // viewport (visibleChanged); a re-packed one (a ratio arrived) is packed again.
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    Section& section = sections_[i];
    if (geometryChanged || modelChanged_) {
      layoutSection(int(i), false);
    } else if (section.dirty) {
      // A packed section is packed again and an unpacked one keeps an estimate, so a changed mark
      // or ratio does not pack groups far from the viewport.
      layoutSection(int(i), section.packed);
    }
  }
  // Cleared only now, as both the anchor and the choice of sections above depend on it.
  modelChanged_ = false;
  placeSections();
  return contentBottom();
}

// The last section's height already includes the gap below it. Rounding up keeps a fraction of a
// pixel from being cut off at the end.
int GroupedGridView::contentBottom() const {
  const double bottom = sections_.empty() ? sectionsTop_ : sections_.back().top + sections_.back().height;
  return int(std::ceil(bottom)) + reviewListPadding().bottom();
}

// Sets the section's height and its packing, but not its top: the caller must run placeSections
// afterwards if a height changed. A section is laid out as an exact group, as an estimate without
// ratios, or packed with the ratios known so far.
void GroupedGridView::layoutSection(int index, bool pack) {
  Section& section = sections_[std::size_t(index)];
  const bridge::GroupDto& group = groups()[std::size_t(index)];
  const int count = int(group.photos.size());
  section.dirty = false;
  section.packed = false;
  // Reset before packing, because ratioOf below sets it again for each ratio still unknown.
  section.unmeasured = false;
  section.cards.clear();
  section.suggestions = int(
      std::count_if(group.photos.begin(), group.photos.end(), [](const bridge::PhotoDto& p) { return p.isKeeper; }));

  double bodyHeight = 0;
  if (section.exact) {
    // Must be stored before exactLayoutIn is called, which reads the number of lines from the
    // section.
    section.summaryLines = summaryLinesOf(index);
    bodyHeight = exactLayoutIn(index).height;
  } else if (!pack) {
    section.unmeasured = count > 0;
    // Without ratios only the number of rows is needed. Three rows take three cards and two gaps:
    // three times card plus gap, less one gap. An empty group has no rows and must give 0, or the
    // height would be one gap below zero.
    const int rows = countJustifiedRows(
        count, [](int) { return std::nullopt; }, laidWidth_);
    bodyHeight =
        rows == 0 ? 0 : rows * (PhotoCardGeometry::cardHeight(kJustifiedImageHeight) + kJustifiedGap) - kJustifiedGap;
  } else {
    AspectRatios& ratios = AspectRatios::instance();
    // Looks in the ratio cache first, then for a decoded thumbnail in the loader, whose ratio it
    // records for later calls. If neither has it the packer gets no ratio and the section is
    // marked as unmeasured, which makes visibleChanged wait for that photo.
    const auto ratioOf = [&](int member) -> std::optional<double> {
      const QString path = thumbnailKey(group.photos[std::size_t(member)]).path;
      if (auto ratio = ratios.cached(path)) return ratio;
      // Decoded already for another view: measured at once.
      if (auto image = loader().image({path, kThumbnailWidth})) {
        ratios.record(path, *image);
        return ratios.cached(path);
      }
      section.unmeasured = true;
      return std::nullopt;
    };
    section.packed = true;
    section.cards = packedCards(count, ratioOf, laidWidth_);
    // The cards' coordinates already include the header line, so it is taken off here and added
    // once for all kinds of section below.
    bodyHeight = section.cards.empty() ? 0 : section.cards.back().bottom() - kHeaderLineHeight;
  }
  section.height = kHeaderLineHeight + bodyHeight + kSectionGap;
}

// Empty for an exact group, which has rows instead of cards. An unpacked section gets cards
// computed without ratios at each call, in keeping with its estimated height, so it can be painted
// and hit before it is packed. Callers should fetch the list once per pass.
std::vector<QRectF> GroupedGridView::cardsOf(int index) const {
  const Section& section = sections_[std::size_t(index)];
  if (section.exact || section.packed) return section.cards;
  return packedCards(
      int(groups()[std::size_t(index)].photos.size()), [](int) { return std::nullopt; }, laidWidth_);
}

// Computed at each call from the laid width, the body's height and the section's stored summary
// lines, not from the current marks. Painting and hit testing thus agree with the height the
// section was given. The layout starts at 0 and is moved below the header line.
ExactGroupLayout GroupedGridView::exactLayoutIn(int index) const {
  const Section& section = sections_[std::size_t(index)];
  return translated(ExactGroupLayout::make(laidWidth_, int(groups()[std::size_t(index)].photos.size()),
                                           section.summaryLines, laidBodyHeight_),
                    QPointF(0, kHeaderLineHeight));
}

bool GroupedGridView::packSectionsMeeting(const QRectF& range) {
  // The indices are collected before anything is laid out, because packing moves the tops by which
  // the range was found. Exact groups need no packing.
  std::vector<int> unpacked;
  const auto [first, last] = sectionsMeeting(range);
  for (int index = first; index < last; ++index) {
    const Section& section = sections_[std::size_t(index)];
    if (!section.exact && !section.packed) unpacked.push_back(index);
  }
  // True only when a height changed. Packing that leaves the heights alone moves nothing, so
  // visibleChanged need not look again.
  return layoutSectionsInPlace(unpacked, true);
}

// Lays out single sections outside a full layout and keeps what the user sees in place. The
// indices must be in ascending order, since the first changed one found is taken as the topmost;
// both callers see to that. Returns whether a height changed.
bool GroupedGridView::layoutSectionsInPlace(const std::vector<int>& indices, bool pack) {
  if (indices.empty()) return false;
  // The anchor and its top are noted before the loop, while the tops still match the current
  // offset.
  const ScrollAnchor anchor = captureAnchor();
  const double anchorTop = anchor.section >= 0 ? sections_[std::size_t(anchor.section)].top : 0;
  // The first section in sight (the anchor's or below) whose height changed: what lies below
  // it moves on screen. Sections above the anchor move only the offset.
  int firstMovedInSight = -1;
  bool changed = false;
  for (const int index : indices) {
    Section& section = sections_[std::size_t(index)];
    const double height = section.height;
    // A section that is packed stays packed even when the caller does not ask for packing.
    layoutSection(index, pack || section.packed);
    if (section.height == height) continue;
    changed = true;
    if (firstMovedInSight < 0 && index >= anchor.section) firstMovedInSight = index;
  }
  if (changed) {
    placeSections();
    // The new content height is set before the offset moves, so that the scroll range already fits
    // the new offset.
    setContentHeight(contentBottom());
    if (anchor.section >= 0) {
      // Moves the offset by as much as the anchor section moved. If a group above grows by 40
      // pixels and the anchor's top goes from 1000 to 1040, the offset gains 40 and the section
      // stays where it was on screen.
      shiftAfterChangeAbove(int(std::lround(sections_[std::size_t(anchor.section)].top - anchorTop)));
    }
  }
  // The cards of a section laid out again may stand elsewhere, even at the same height.
  for (const int index : indices) repaintContentRect(sectionRectIn(index));
  if (firstMovedInSight >= 0) {
    // Content from the first moved section to the lower edge of the view is stale. The repaint
    // starts at the view's top if that section begins above it, and is skipped if the section lies
    // below the view.
    const QRectF visible = visibleContentRect();
    const double top = std::max(visible.top(), sections_[std::size_t(firstMovedInSight)].top);
    if (top < visible.bottom()) repaintContentRect(QRectF(0, top, visible.width(), visible.bottom() - top));
  }
  return changed;
}

// Thumbnails tend to arrive in bursts. The first index posts one queued call and later ones join
// its list, so many arrivals lead to a single new layout.
void GroupedGridView::relayoutRemeasuredSoon(int index) {
  remeasured_.push_back(index);
  if (remeasured_.size() > 1) return;
  // With the view as context, Qt drops the queued call if the view is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The list is emptied before the layout runs, so an index added during it finds an empty
        // list and posts a new call.
        std::vector<int> indices = std::exchange(remeasured_, {});
        std::sort(indices.begin(), indices.end());
        // Sorted and without duplicates, as layoutSectionsInPlace expects ascending indices and
        // one section may have waited for several photos.
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        // A layout since may have laid them out already, or a new model removed them.
        std::erase_if(
            indices, [&](int index) { return index >= int(sections_.size()) || !sections_[std::size_t(index)].dirty; });
        layoutSectionsInPlace(indices, false);
      },
      Qt::QueuedConnection);
}

QRectF GroupedGridView::acceptRectIn(int index) const {
  if (sections_[std::size_t(index)].suggestions == 0) return {};
  // Measured once per label: every paint, hit test and coach-mark lookup of a shown section
  // asks, and a text measurement shapes the whole label. The text carries the count and the
  // language, so a label of another count or language is measured anew.
  const QString label = acceptText(index);
  auto advance = acceptAdvances_.constFind(label);
  if (advance == acceptAdvances_.cend()) {
    advance = acceptAdvances_.insert(label, textAdvance(textFont(TextStyle::labelLarge), label));
  }
  // The 24 are 12 pixels of padding on either side. A label of 200 pixels asks for 16 + 8 + 200 +
  // 24 = 248; in a window 360 wide the limit is 0.6 × 360 = 216, so the button becomes 216 wide
  // and paintHeaderLine elides the label. The button is set against the section's right edge.
  const double natural = kAcceptIcon + 8 + *advance + 24;
  const double width = std::min({natural, kMaxAcceptShare * laidScreenWidth_, laidWidth_});
  return QRectF(laidWidth_ - width, (kHeaderLineHeight - kAcceptButtonHeight) / 2, width, kAcceptButtonHeight);
}

// The title ends 8 pixels before the accept button, or at the section's edge when there is none. A
// button as wide as the section leaves the title a width of 0, not a negative one.
QRectF GroupedGridView::titleRectIn(int index) const {
  const QRectF accept = acceptRectIn(index);
  const double right = accept.isEmpty() ? laidWidth_ : std::max(0.0, accept.left() - 8);
  return QRectF(0, 0, right, kHeaderLineHeight);
}

// A running sum in list order. It must follow each change of a height: sectionAt and
// sectionsMeeting search the tops by bisection and rely on their ascending order.
void GroupedGridView::placeSections() {
  double top = sectionsTop_;
  for (Section& section : sections_) {
    section.top = top;
    top += section.height;
  }
}

GroupedGridView::ScrollAnchor GroupedGridView::captureAnchor() const {
  const int offset = scrollOffset();
  // At the very top, or within the block above the first section, there is no anchor: the offset
  // then stays as it is instead of following a section.
  if (offset <= 0 || sections_.empty()) return {};
  const int index = sectionAt(offset);
  if (index < 0) return {};
  return {index, offset - sections_[std::size_t(index)].top};
}

int GroupedGridView::offsetAfterLayout(int offset) {
  // Taken and cleared at once, so that one capture corrects the offset for one layout only.
  const ScrollAnchor anchor = std::exchange(anchor_, ScrollAnchor{});
  if (anchor.section < 0 || anchor.section >= int(sections_.size())) return offset;
  const Section& section = sections_[std::size_t(anchor.section)];
  // The section may have become shorter than the distance scrolled into it. With 900 pixels
  // scrolled into a section that is now 600 high, the offset goes to the section's end and not
  // into a later group.
  return int(std::lround(section.top + std::min(anchor.offsetInSection, section.height)));
}

// Finds the last section whose top is not below y. With tops at 100, 400 and 900, y = 400 gives
// section 1 and y = 399 section 0. Gives -1 above the first section and below the last; the gap
// under a group belongs to that group.
int GroupedGridView::sectionAt(double y) const {
  if (sections_.empty() || y < sections_.front().top) return -1;
  const auto after = std::upper_bound(sections_.begin(), sections_.end(), y,
                                      [](double value, const Section& section) { return value < section.top; });
  const int index = int(after - sections_.begin()) - 1;
  const Section& section = sections_[std::size_t(index)];
  return y < section.top + section.height ? index : -1;
}

// Returns a half-open range, from first up to but without last. With tops at 100, 400 and 900, a
// view from 450 to 950 gives {1, 3}. Below the last section's end the last one is still returned,
// so callers must accept a section that does not quite meet the area.
std::pair<int, int> GroupedGridView::sectionsMeeting(const QRectF& visible) const {
  if (sections_.empty()) return {0, 0};
  const auto after = std::upper_bound(sections_.begin(), sections_.end(), visible.top(),
                                      [](double value, const Section& section) { return value < section.top; });
  int first = std::max(0, int(after - sections_.begin()) - 1);
  int last = first;
  while (last < int(sections_.size()) && sections_[std::size_t(last)].top < visible.bottom()) ++last;
  return {first, last};
}

QPointF GroupedGridView::sectionOrigin(int index) const { return {contentLeft_, sections_[std::size_t(index)].top}; }

void GroupedGridView::imageLoaded(const ImageKey& key, bool ok) {
  // Layout asks for ratios at the thumbnail width, so other sizes are not recorded. A failed load
  // is recorded with a null image.
  if (key.width == kThumbnailWidth && !AspectRatios::instance().cached(key.path)) {
    AspectRatios::instance().record(key.path, ok ? loader().image(key).value_or(QImage()) : QImage());
  }
  // Taking the list out of the map ends the wait for this path. A section that still lacks other
  // ratios stays listed under those paths.
  const QList<int> waiting = unmeasured_.take(key.path);
  for (const int index : waiting) {
    if (index < int(sections_.size())) {
      sections_[std::size_t(index)].dirty = true;
      relayoutRemeasuredSoon(index);
    }
  }
  // The cards in sight that show it.
  ReviewGridView::imageLoaded(key, ok);
}

void GroupedGridView::visibleChanged(const QRectF& near) {
  QRectF range = near;
  // The flag keeps the nested calls, which come when packing moves the offset, from starting a
  // loop of their own; they go straight on to the registrations below.
  if (!packing_) {
    // Packing changes heights and may move the offset, which calls here again: the loop
    // packs until the sections meeting the range stand still.
    packing_ = true;
    // Each round notes the offset, packs, and moves the range by as much as the offset moved, so
    // the range covers the same place around the viewport. An offset going from 1000 to 1040 moves
    // it down by 40. The loop ends because a packed section is not collected again.
    for (int offset = scrollOffset(); packSectionsMeeting(range); offset = scrollOffset()) {
      range.translate(0, scrollOffset() - offset);
    }
    packing_ = false;
  }
  const auto [first, last] = sectionsMeeting(range);
  for (int index = first; index < last; ++index) {
    const auto& photos = groups()[std::size_t(index)].photos;
    if (!isExact(index)) {
      // The groups about to show wait for their ratios: each arrival re-packs the section.
      Section& section = sections_[std::size_t(index)];
      if (!section.unmeasured) continue;
      for (const bridge::PhotoDto& photo : photos) {
        const QString path = thumbnailKey(photo).path;
        if (!AspectRatios::instance().cached(path)) {
          // A photo is listed under its thumbnail path with each section that waits for it, once
          // per section, however often the view scrolls past. imageLoaded takes the entry out.
          QList<int>& waiting = unmeasured_[path];
          if (!waiting.contains(index)) waiting.append(index);
        } else if (!section.dirty) {
          // Measured meanwhile for another view.
          section.dirty = true;
          relayoutRemeasuredSoon(index);
        }
      }
      continue;
    }
    for (const bridge::PhotoDto& photo : photos) {
      const QString path = QString::fromStdString(photo.path);
      // names_ holds finished lookups and naming_ those already begun, so scrolling back and forth
      // starts one lookup per path. The path goes into naming_ before the task starts.
      if (names_.contains(path) || naming_.contains(path)) continue;
      naming_.insert(path);
      detach(resolveName(this, path));
    }
  }
}

// Visits the photos of each section the area meets, including cards of that section that lie
// outside the area.
void GroupedGridView::forEachCard(const QRectF& area, const CardVisitor& visit) const {
  const auto [first, last] = sectionsMeeting(area);
  for (int index = first; index < last; ++index) {
    // All cards of a group at once: the group packs its rows from all their ratios.
    const auto& photos = groups()[std::size_t(index)].photos;
    if (isExact(index)) {
      // Each copy is given the rectangle of the whole section, not of its own row; forEachItem has
      // the rows.
      for (const bridge::PhotoDto& photo : photos) visit(photo, sectionRectIn(index));
      continue;
    }
    const std::vector<QRectF> cards = cardsOf(index);
    for (std::size_t member = 0; member < photos.size(); ++member) {
      visit(photos[member], cards[member].translated(sectionOrigin(index)));
    }
  }
}

// Visits what can be acted on in the order shown: the accept button, then the preview and the copy
// rows, or the cards. The button stands for no single photo and so carries photo id 0. Items are
// not filtered against the area, only their sections are.
void GroupedGridView::forEachItem(const QRectF& area, const ItemVisitor& visit) const {
  const auto [first, last] = sectionsMeeting(area);
  for (int index = first; index < last; ++index) {
    const QPointF origin = sectionOrigin(index);
    const auto& photos = groups()[std::size_t(index)].photos;
    if (const QRectF accept = acceptRectIn(index); !accept.isEmpty()) {
      visit({GridHit::Kind::acceptSuggestion, 0, index, -1, accept.translated(origin)});
    }
    if (isExact(index)) {
      const ExactGroupLayout exact = exactLayoutIn(index);
      visit({GridHit::Kind::exactPreview, representativeOf(index).id, index, -1, exact.preview.translated(origin)});
      for (std::size_t row = 0; row < exact.rows.size() && row < photos.size(); ++row) {
        visit({GridHit::Kind::exactRow, photos[row].id, index, -1, exact.rows[row].translated(origin)});
      }
      continue;
    }
    const std::vector<QRectF> cards = cardsOf(index);
    for (std::size_t member = 0; member < cards.size() && member < photos.size(); ++member) {
      visit({GridHit::Kind::card, photos[member].id, index, -1, cards[member].translated(origin)});
    }
  }
}

// For a copy row, opening covers the whole row and the other parts have their own places in it.
// The accept button and the preview have no parts, so they give an empty rectangle, as does an
// item whose photo is no longer found.
QRectF GroupedGridView::itemPartRect(const GridItem& item, PhotoCardPart part) const {
  const bridge::PhotoDto* photo = itemPhoto(item);
  if (!photo) return {};
  if (item.kind == GridHit::Kind::exactRow) {
    return part == PhotoCardPart::open ? item.rect : ExactGroupLayout::rowParts(item.rect).rect(part);
  }
  if (item.kind != GridHit::Kind::card) return {};
  return PhotoCardGeometry(item.rect, *photo, PhotoCardOptions::groupGrid(), cardState(*photo, item.rect)).rect(part);
}

QString GroupedGridView::itemLabel(const GridItem& item) const {
  return item.kind == GridHit::Kind::acceptSuggestion ? acceptText(item.groupIndex) : QString();
}

// ---- Hit testing ----

GridHit GroupedGridView::hitAt(const QPointF& contentPoint) const {
  const int index = sectionAt(contentPoint.y());
  if (index < 0) return {};
  return hitInSection(index, contentPoint);
}

// Takes a point in content coordinates and checks the accept button first, then the cards, or the
// preview and the rows. A point on the title or in a gap gives an empty hit.
GridHit GroupedGridView::hitInSection(int index, const QPointF& point) const {
  const bridge::GroupDto& group = groups()[std::size_t(index)];
  const QPointF origin = sectionOrigin(index);
  GridHit hit;
  hit.groupIndex = index;
  const QRectF accept = acceptRectIn(index).translated(origin);
  if (accept.contains(point)) {
    hit.kind = GridHit::Kind::acceptSuggestion;
    hit.rect = hit.cardRect = accept;
    return hit;
  }
  if (!isExact(index)) {
    const std::vector<QRectF> cards = cardsOf(index);
    for (std::size_t member = 0; member < cards.size(); ++member) {
      const QRectF card = cards[member].translated(origin);
      if (!card.contains(point)) continue;
      const bridge::PhotoDto& photo = group.photos[member];
      const PhotoCardState state = cardState(photo, card);
      const PhotoCardGeometry geometry(card, photo, PhotoCardOptions::groupGrid(), state);
      hit.kind = GridHit::Kind::card;
      hit.photoId = photo.id;
      hit.part = geometry.partAt(point);
      // Within the card's rectangle but on none of its parts counts as a miss, not as a hit on the
      // card.
      if (hit.part == PhotoCardPart::none) return {};
      hit.rect = geometry.rect(hit.part);
      hit.cardRect = card;
      // A disabled part is still reported as hit, with enabled set to false, so callers can tell
      // it from empty space.
      hit.enabled = photoCardPartEnabled(hit.part, state);
      return hit;
    }
    return {};
  }
  const ExactGroupLayout exact = exactLayoutIn(index);
  const QRectF preview = exact.preview.translated(origin);
  // Only the front card of the stack answers: it is 10 pixels narrower and lower than the
  // preview's rectangle, just as paintExactGroup draws it.
  if (preview.adjusted(0, 0, -10, -10).contains(point)) {
    hit.kind = GridHit::Kind::exactPreview;
    hit.photoId = representativeOf(index).id;
    hit.part = PhotoCardPart::open;
    hit.rect = hit.cardRect = preview;
    return hit;
  }
  for (std::size_t row = 0; row < exact.rows.size(); ++row) {
    const QRectF rowRect = exact.rows[row].translated(origin);
    if (!rowRect.contains(point)) continue;
    const bridge::PhotoDto& photo = group.photos[row];
    const ExactRowParts parts = ExactGroupLayout::rowParts(rowRect);
    hit.kind = GridHit::Kind::exactRow;
    hit.photoId = photo.id;
    hit.part = parts.partAt(rowRect, point);
    // The star lies within the name column, so it is tested after the row's parts and replaces the
    // part found there.
    if (const QRectF star = exactStarRect(photo, rowRect); star.contains(point)) {
      hit.part = PhotoCardPart::keeperBadge;
      hit.rect = star;
      hit.cardRect = rowRect;
      return hit;
    }
    // For opening, the whole row is the hit's rectangle; a button reports its own.
    hit.rect = hit.part == PhotoCardPart::open ? rowRect : parts.rect(hit.part);
    hit.cardRect = rowRect;
    hit.enabled = photoCardPartEnabled(hit.part, cardState(photo, rowRect));
    return hit;
  }
  return {};
}

// Searches by id and checks the group's index, because a hit may be older than the list now shown.
// The pointer goes into the state's list and must not be kept across an action that changes it.
const bridge::PhotoDto* GroupedGridView::memberById(int groupIndex, std::int64_t photoId) const {
  if (groupIndex < 0 || groupIndex >= int(groups().size())) return nullptr;
  for (const bridge::PhotoDto& photo : groups()[std::size_t(groupIndex)].photos) {
    if (photo.id == photoId) return &photo;
  }
  return nullptr;
}

const bridge::PhotoDto* GroupedGridView::photoOf(const GridHit& hit) const {
  if (hit.kind == GridHit::Kind::none || hit.kind == GridHit::Kind::acceptSuggestion) return nullptr;
  return memberById(hit.groupIndex, hit.photoId);
}

QString GroupedGridView::tooltipOf(const GridHit& hit) const {
  if (hit.kind != GridHit::Kind::exactRow) return ReviewGridView::tooltipOf(hit);
  const bridge::PhotoDto* photo = photoOf(hit);
  // The open area of a row has no tooltip; the buttons and the star share the cards' texts.
  if (!photo || hit.part == PhotoCardPart::open) return {};
  return photoCardTooltip(hit.part, cardState(*photo, hit.cardRect));
}

// ---- Actions ----

void GroupedGridView::activate(const GridHit& hit, Qt::KeyboardModifiers modifiers) {
  if (!state() || hit.groupIndex < 0 || hit.groupIndex >= int(groups().size())) return;
  const bridge::GroupDto group = groups()[std::size_t(hit.groupIndex)];  // actions may change the lists
  if (hit.kind == GridHit::Kind::acceptSuggestion) {
    detach(state()->acceptGroupSuggestion(group, suggestionsOf(hit.groupIndex)));
    return;
  }
  const bridge::PhotoDto* found = photoOf(hit);
  if (!found) return;
  // Copied for the same reason as the group: the pointer would dangle if an action replaced the
  // lists.
  const bridge::PhotoDto photo = *found;
  switch (hit.kind) {
    case GridHit::Kind::card:
      // The shared card handling comes first. The keep-only button is dealt with here when that
      // declines it, since it needs the whole group: the photo becomes the keeper among its
      // members. The anchor is looked up by group id and the group's own photos are passed along,
      // so a range selection stays within one group.
      if (!activateCard(photo, hit.part, modifiers, anchors_[group.id], group.photos, group.id) &&
          hit.part == PhotoCardPart::keepOnly) {
        detach(state()->applyGroupKeeper(group, photo));
      }
      return;
    case GridHit::Kind::exactPreview:
      emit openPhoto(photo, group.id);
      return;
    case GridHit::Kind::exactRow:
      if (hit.part == PhotoCardPart::keep) detach(state()->performAction(photo, PhotoAction::keep));
      if (hit.part == PhotoCardPart::delete_) detach(state()->performAction(photo, PhotoAction::delete_));
      if (hit.part == PhotoCardPart::keepOnly) detach(state()->applyGroupKeeper(group, photo));
      if (hit.part == PhotoCardPart::open || hit.part == PhotoCardPart::keeperBadge) emit openPhoto(photo, group.id);
      return;
    default:
      return;
  }
}

void GroupedGridView::longPress(const GridHit& hit) {
  const bridge::PhotoDto* photo = photoOf(hit);
  // Copy rows and the preview do not react to a long press; only cards start a selection this way.
  if (!photo || hit.kind != GridHit::Kind::card) return;
  toggleSelected(*photo, true, anchors_[groups()[std::size_t(hit.groupIndex)].id]);
}

std::optional<std::int64_t> GroupedGridView::rangeAnchor(std::int64_t groupId) const {
  // Reads with value(), which adds no entry for a group that has no anchor yet.
  return anchors_.value(groupId).anchor();
}

// ---- Geometry for the screen and tests ----

QRect GroupedGridView::sectionRect(int index) const {
  // Content coordinates become viewport coordinates by taking off the scroll offset, as in the
  // other lookups below. The result is valid until the next scroll or layout.
  return sectionRectIn(index).translated(0, -scrollOffset()).toAlignedRect();
}

QRect GroupedGridView::acceptRect(int index) const {
  const QRectF accept = acceptRectIn(index);
  if (accept.isEmpty()) return {};
  return accept.translated(sectionOrigin(index) - QPointF(0, scrollOffset())).toAlignedRect();
}

std::optional<ExactGroupLayout> GroupedGridView::exactLayout(int index) const {
  if (!isExact(index)) return std::nullopt;
  return translated(exactLayoutIn(index), sectionOrigin(index) - QPointF(0, scrollOffset()));
}

// Searches the exact groups in order and answers for the first copy with this id, in sight or not.
// The place depends on the shown name, so it changes when the name's lookup finishes. No rectangle
// is given for a copy that is not a suggested keeper.
std::optional<QRect> GroupedGridView::exactStarRect(std::int64_t photoId) const {
  for (std::size_t index = 0; index < groups().size(); ++index) {
    if (!isExact(int(index))) continue;
    const auto& photos = groups()[index].photos;
    for (std::size_t member = 0; member < photos.size(); ++member) {
      if (photos[member].id != photoId) continue;
      const QRectF row = exactLayoutIn(int(index)).rows[member].translated(sectionOrigin(int(index)));
      const QRectF star = exactStarRect(photos[member], row);
      if (star.isEmpty()) return std::nullopt;
      return star.translated(0, -scrollOffset()).toAlignedRect();
    }
  }
  return std::nullopt;
}

std::vector<std::vector<double>> GroupedGridView::cardWidths(int index) const {
  std::vector<std::vector<double>> rows;
  // No card has a top of -1, as they all start below the header line, so the first card opens the
  // first row. After that a new top means a new row.
  double rowTop = -1;
  for (const QRectF& card : cardsOf(index)) {
    if (card.top() != rowTop) {
      rows.emplace_back();
      rowTop = card.top();
    }
    rows.back().push_back(card.width());
  }
  return rows;
}

// Looks through all groups, so a photo outside the viewport gets a rectangle too, one that lies
// outside the viewport's bounds.
std::optional<QRect> GroupedGridView::partRect(std::int64_t photoId, PhotoCardPart part) const {
  for (std::size_t index = 0; index < groups().size(); ++index) {
    const auto& photos = groups()[index].photos;
    for (std::size_t member = 0; member < photos.size(); ++member) {
      if (photos[member].id == photoId) return partRectIn(int(index), member, part);
    }
  }
  return std::nullopt;
}

// The index and the member must be valid. A part the card or row does not have comes back empty
// and is turned into no value.
std::optional<QRect> GroupedGridView::partRectIn(int index, std::size_t member, PhotoCardPart part) const {
  const bridge::PhotoDto& photo = groups()[std::size_t(index)].photos[member];
  const QPointF origin = sectionOrigin(index);
  QRectF rect;
  if (isExact(index)) {
    const QRectF row = exactLayoutIn(index).rows[member].translated(origin);
    rect = part == PhotoCardPart::open ? row : ExactGroupLayout::rowParts(row).rect(part);
  } else {
    const QRectF card = cardsOf(index)[member].translated(origin);
    rect = PhotoCardGeometry(card, photo, PhotoCardOptions::groupGrid(), cardState(photo, card)).rect(part);
  }
  if (rect.isEmpty()) return std::nullopt;
  return rect.translated(0, -scrollOffset()).toAlignedRect();
}

// Looks only through sections that meet the viewport and answers with the first match: the first
// group with a suggestion, the first photo of the first group for "keepOnlyThis", or the first
// photo marked keep for "deleteAfterKeep".
std::optional<QRect> GroupedGridView::anchorRect(const QString& name) const {
  if (!state()) return std::nullopt;
  const auto [first, last] = sectionsMeeting(visibleContentRect());
  for (int index = first; index < last; ++index) {
    if (name == QStringLiteral("acceptSuggestedKeeper") && sections_[std::size_t(index)].suggestions > 0) {
      return acceptRect(index);
    }
    const auto& photos = groups()[std::size_t(index)].photos;
    for (std::size_t member = 0; member < photos.size(); ++member) {
      if (name == QStringLiteral("keepOnlyThis")) return partRectIn(index, member, PhotoCardPart::keepOnly);
      if (name == QStringLiteral("deleteAfterKeep") &&
          state()->decisions().holds(photos[member].id, PhotoAction::keep)) {
        return partRectIn(index, member, PhotoCardPart::delete_);
      }
    }
  }
  return std::nullopt;
}

// ---- Painting ----

void GroupedGridView::paintContent(QPainter& painter, const QRectF& dirty) {
  // With the reach of the shadows around the dirty part.
  const QRectF reach = dirty.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
  const auto [first, last] = sectionsMeeting(reach);
  // Made by the first exact group painted and shared by those after it, so a pass over similar
  // groups alone does not pay for the fonts and the time zone.
  std::optional<CopyRowPaint> copyRows;
  for (int index = first; index < last; ++index) paintSection(painter, index, reach, copyRows);
}

// The section's full rectangle in content coordinates, with its header line and the gap below it.
QRectF GroupedGridView::sectionRectIn(int index) const {
  const Section& section = sections_[std::size_t(index)];
  return QRectF(contentLeft_, section.top, laidWidth_, section.height);
}

void GroupedGridView::paintSection(QPainter& painter, int index, const QRectF& dirty,
                                   std::optional<CopyRowPaint>& copyRows) {
  const QPointF origin = sectionOrigin(index);
  // Its texts are laid out at each paint: only when the line is part of what is painted.
  if (QRectF(origin, QSizeF(laidWidth_, kHeaderLineHeight)).intersects(dirty)) paintHeaderLine(painter, index, origin);
  if (isExact(index)) {
    if (!copyRows) copyRows.emplace();
    paintExactGroup(painter, index, origin, *copyRows);
    return;
  }
  const std::vector<QRectF> cards = cardsOf(index);
  const auto& photos = groups()[std::size_t(index)].photos;
  const PhotoCardOptions options = PhotoCardOptions::groupGrid();
  for (std::size_t member = 0; member < photos.size(); ++member) {
    const QRectF card = cards[member].translated(origin);
    // One section can be much taller than the dirty part, so each card is tested by itself. The
    // dirty rectangle already includes the shadows' reach.
    if (!card.intersects(dirty)) continue;
    const PhotoCardState state = paintedCardState(photos[member], card);
    paintPhotoCard(painter, PhotoCardGeometry(card, photos[member], options, state), options, state,
                   pictureOf(photos[member]), hoveredPartOf(photos[member].id, card));
  }
}

void GroupedGridView::paintHeaderLine(QPainter& painter, int index, const QPointF& origin) {
  const Section& section = sections_[std::size_t(index)];
  const Theme& theme = Theme::instance();
  const QFont titleFont = textFont(TextStyle::titleSmall);
  const QRectF title = titleRectIn(index).translated(origin);
  painter.setFont(titleFont);
  painter.setPen(theme.color(ColorRole::onSurface));
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                   elidedTexts_.cut(titleFont, headerText(index), title.width()));
  if (section.suggestions == 0) return;
  const QRectF accept = acceptRectIn(index).translated(origin);
  const QColor primary = primaryText(theme.colors());
  const bool lit = hovered().kind == GridHit::Kind::acceptSuggestion && hovered().groupIndex == index;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (lit) {
    QColor glow = primary;
    glow.setAlpha(20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(accept, accept.height() / 2, accept.height() / 2);
  }
  const QRectF icon(accept.left() + 12, accept.center().y() - kAcceptIcon / 2, kAcceptIcon, kAcceptIcon);
  painter.drawPixmap(icon.topLeft(), cardIcon(u"star", int(kAcceptIcon), primary));
  const QFont labelFont = textFont(TextStyle::labelLarge);
  // Mirrors the sum in acceptRectIn. A button 248 wide leaves 248 - 12 - 16 - 8 - 12 = 200 for the
  // label, its full length; one limited to 216 leaves 168 and the label is elided. The two must
  // change together.
  const QRectF label(icon.right() + 8, accept.top(), std::max(0.0, accept.right() - 12 - icon.right() - 8),
                     accept.height());
  painter.setFont(labelFont);
  painter.setPen(primary);
  painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   elidedTexts_.cut(labelFont, acceptText(index), label.width()));
  painter.restore();
}

void GroupedGridView::paintExactGroup(QPainter& painter, int index, const QPointF& origin,
                                      const CopyRowPaint& copyRows) {
  const ExactGroupLayout exact = translated(exactLayoutIn(index), origin);
  const auto& photos = groups()[std::size_t(index)].photos;
  const Theme& theme = Theme::instance();
  const QColor outline = theme.color(ColorRole::outlineVariant);
  const qreal radius = ExactGroupLayout::kCornerRadius;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);

  // The stacked preview: two outlined cards behind the representative copy.
  const QRectF preview = exact.preview;
  for (const double shift : {10.0, 5.0}) {
    painter.setPen(QPen(outline, 1));
    painter.setBrush(theme.color(ColorRole::surfaceContainerLow));
    painter.drawRoundedRect(
        QRectF(preview.left() + shift, preview.top() + shift, preview.width() - shift, preview.height() - shift),
        radius, radius);
  }
  // The front card leaves 10 pixels free at the right and the bottom for the cards behind it.
  // hitInSection uses the same inset.
  const QRectF front(preview.left(), preview.top(), preview.width() - 10, preview.height() - 10);
  QPainterPath frontPath;
  frontPath.addRoundedRect(front, radius, radius);
  // A separate save and restore limits the rounded clip to the picture, so the outline and the
  // badge drawn next are not cut.
  painter.save();
  painter.setClipPath(frontPath);
  paintPicture(painter, front, pictureOf(representativeOf(index)), true);
  painter.restore();
  painter.setPen(QPen(outline, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(front, radius, radius);
  const QString identical =
      catalogueText(currentLocalizations().catalogue()->reviewScreenExactIdenticalBadge(std::int64_t(photos.size())));
  paintFormatBadge(
      painter, QRectF(front.left() + 8, front.top() + 8, formatBadgeWidth(identical, false), formatBadgeHeight(false)),
      identical, false);

  // The copy list.
  painter.setPen(QPen(outline, 1));
  // Moved in by half a pixel, so that the outline, one pixel wide, fills whole pixels inside the
  // list's rectangle.
  painter.drawRoundedRect(exact.list.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  for (std::size_t row = 0; row < exact.rows.size(); ++row) {
    if (row > 0) {
      painter.setPen(QPen(outline, 1));
      // The separator runs half a pixel above the row's top, outside the clip of the row's
      // background, so a tint does not cover it. The first row needs none below the outline.
      painter.drawLine(QPointF(exact.rows[row].left(), exact.rows[row].top() - 0.5),
                       QPointF(exact.rows[row].right(), exact.rows[row].top() - 0.5));
    }
    paintExactRow(painter, photos[row], exact.rows[row], row == 0, row + 1 == exact.rows.size(), copyRows);
  }

  // The summary.
  const QStringList summary = exactSummary(index);
  // The text follows the marks as they are now, but the room comes from the last layout. Both must
  // be there, so a mark set before the new layout does not draw over the next group.
  if (!summary.isEmpty() && !exact.summary.isEmpty()) {
    const QFont& small = copyRows.small;
    painter.setFont(small);
    painter.setPen(theme.color(ColorRole::onSurfaceVariant));
    QRectF line(exact.summary.left(), exact.summary.top(), exact.summary.width(), ExactGroupLayout::kSummaryLineHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, elidedTexts_.cut(small, summary[0], line.width()));
    if (summary.size() > 1) {
      line.translate(0, ExactGroupLayout::kSummaryLineHeight + 2);
      const QColor error = theme.color(ColorRole::error);
      painter.drawPixmap(QPointF(line.left(), line.center().y() - 8), cardIcon(u"warning", 16, error));
      painter.setPen(error);
      // The text starts 20 pixels in: 16 for the warning icon and 4 between them. The width given
      // for eliding is less by the same amount.
      painter.drawText(line.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       elidedTexts_.cut(small, summary[1], line.width() - 20));
    }
  }
  painter.restore();
}

void GroupedGridView::paintExactRow(QPainter& painter, const bridge::PhotoDto& photo, const QRectF& row, bool first,
                                    bool last, const CopyRowPaint& copyRows) {
  const Theme& theme = Theme::instance();
  const std::optional<PhotoAction> decision = state() ? state()->decisions().value(photo.id) : std::nullopt;
  const bool selected = state() && state()->isSelected(photo.id);
  notePaintedMark(photo);
  const bool deleted = decision == PhotoAction::delete_;
  // A level from 0 to 1 that fades towards the row's current mark. Each change of it repaints the
  // photo through the connection made in the constructor.
  const qreal tint = rowTints_->level(photo.id, deleted);
  // A marked row keeps its red tint when it is also selected: the selection's tint gives way
  // to the mark's as it fades in, and the selection shows by its bar and tick alone.
  if (selected && tint < 1) {
    // At a level of 0.25 the selection's tint is painted at three quarters of its strength and the
    // red below at a quarter of its own. At 1 the selection's tint is gone.
    fillExactRowBackground(painter, row, first, last, withOpacity(selectedRowTint(), 1 - tint));
  }
  if (tint > 0) {
    fillExactRowBackground(painter, row, first, last, QColor(255, 0, 0, qRound(kRowTintAlpha * tint)));
  }
  const ExactRowParts parts = ExactGroupLayout::rowParts(row);
  QPainterPath thumbnailPath;
  thumbnailPath.addRoundedRect(parts.thumbnail, 6, 6);
  painter.save();
  painter.setClipPath(thumbnailPath);
  paintPicture(painter, parts.thumbnail, pictureOf(photo), false, 20);
  // The red over the thumbnail follows the mark itself and not the fade, so it is there in full at
  // the first paint after the mark.
  if (deleted) painter.fillRect(parts.thumbnail, QColor(255, 0, 0, 80));
  painter.restore();
  if (selected) paintSelectedRowMarks(painter, row, parts.thumbnail);

  const OriginalFileName name = nameOf(photo);
  const QFont& nameFont = copyRows.name;
  const QFont& small = copyRows.small;
  const QRectF column = parts.nameColumn;
  const double lineHeight = kExactLineHeight;
  const int lines = name.folder ? 3 : 2;
  // Starts the centred block of two or three lines at the same height exactStarRect computes. Once
  // the folder is known the block grows by a line and the name moves up by half a line.
  double y = column.center().y() - lines * lineHeight / 2;
  painter.setFont(nameFont);
  painter.setPen(theme.color(ColorRole::onSurface));
  // Cut once and used for both the text and the star's place, so the name is elided a single time
  // per row.
  const QString shown = shownName(photo, column, nameFont);
  painter.drawText(QRectF(column.left(), y, column.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
  if (const QRectF star = exactStarRect(photo, row, nameFont, shown); !star.isEmpty()) {
    painter.drawPixmap(star.topLeft(), cardIcon(u"star", 15, card_colors::amber()));
  }
  y += lineHeight;
  painter.setFont(small);
  painter.setPen(theme.color(ColorRole::onSurfaceVariant));
  if (name.folder) {
    painter.drawText(QRectF(column.left(), y, column.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     elidedTexts_.cut(small, *name.folder, column.width()));
    y += lineHeight;
  }
  painter.drawText(QRectF(column.left(), y, column.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   elidedTexts_.cut(small, exactMetaLine(photo, copyRows.dates), column.width()));
  // The rectangle is compared as well as the id, so a hover noted before the rows moved does not
  // light a button in the row's new place.
  const bool hoveredRow =
      hovered().kind == GridHit::Kind::exactRow && hovered().photoId == photo.id && hovered().cardRect == row;
  paintPhotoActionButtons(painter, parts.keep, parts.delete_, parts.keepOnly, decision,
                          hoveredRow ? hovered().part : PhotoCardPart::none);
}

}  // namespace tovrin::app
