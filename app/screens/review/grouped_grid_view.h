// A grouped review tab (exact duplicates, similar shots, bursts): one scrolling list of group
// sections over the tab's shown groups (at least two visible members each, numbered from 1
// without gaps). A section has a header line (the group's number and size and, when it has
// suggested keepers, the button that accepts them) and its body: similar and burst groups as
// justified rows of photo cards (210 px images whose widths follow each photo's ratio),
// exact-duplicate groups as a stacked preview, the list of copies and a summary of what the
// marks would keep and free. The body follows the group's kind, not the tab.
//
// Only the sections meeting the viewport are painted, packed, measured (ratios) and named
// (resolveOriginalFileName): a similar section away from it stands at the height of its
// photos taken as square until it comes near. A section packed or re-packed above what the
// user sees (a ratio arrived) moves the scroll offset with it, so what the user sees does not
// move.
//
// See review_grid_view.h for the signals and what the screen sets. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>
#include <vector>

#include "screens/review/review_grid_view.h"
#include "services/photos/original_file_name.h"
#include "widgets/review_grid/capture_date_format.h"
#include "widgets/review_grid/elided_texts.h"
#include "widgets/review_grid/exact_group_layout.h"

namespace tovrin::app {

class GroupedGridView final : public ReviewGridView {
  Q_OBJECT

 public:
  static constexpr double kHeaderLineHeight = 40;
  static constexpr double kSectionGap = 20;
  static constexpr double kExactLineHeight = 18;

  // `kind` is one of the group tabs. The state must outlive the view.
  GroupedGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent = nullptr);

  // The shown groups, in order, with their visible members (shared with the state's lists).
  const std::vector<bridge::GroupDto>& groups() const;
  // The text of the header line of shown group `index`.
  QString headerText(int index) const;
  // The accept button's label of shown group `index`; empty without suggestions.
  QString acceptText(int index) const;
  // The summary lines of an exact group ("Keep 1 · Delete 0 · Frees 0 B", the warning).
  QStringList exactSummary(int index) const;
  // The meta line of a copy row ("JPG · 1.2 MB · Mar 7, 2024 09:05").
  QString exactMetaLine(const bridge::PhotoDto& photo) const;
  // The geometry of shown group `index` (viewport coordinates): the section, the accept
  // button, the exact group's preview and list; empty rectangles where absent.
  QRect sectionRect(int index) const;
  QRect acceptRect(int index) const;
  std::optional<ExactGroupLayout> exactLayout(int index) const;  // viewport coordinates
  // The widths of the cards of a similar group, row by row.
  std::vector<std::vector<double>> cardWidths(int index) const;
  std::optional<std::int64_t> rangeAnchor(std::int64_t groupId) const;
  // The name resolved for a copy row's photo; empty until resolveOriginalFileName answers.
  QString resolvedName(const bridge::PhotoDto& photo) const { return nameOf(photo).name; }
  // The star of a suggested keeper's copy row (viewport coordinates), when laid out.
  std::optional<QRect> exactStarRect(std::int64_t photoId) const;
  // The red background of copy rows marked delete, fading in and out over 200 ms as the mark
  // comes and goes (keyed by photo id; for tests that step the clock).
  static constexpr int kRowTintFadeMs = 200;
  static constexpr int kRowTintAlpha = 22;
  KeyedFades& rowTints() const { return *rowTints_; }

  std::optional<QRect> anchorRect(const QString& name) const override;
  std::optional<QRect> partRect(std::int64_t photoId, PhotoCardPart part) const override;
  QRectF itemPartRect(const GridItem& item, PhotoCardPart part) const override;
  QString itemLabel(const GridItem& item) const override;

 protected:
  bool readModel() override;
  int layoutContent(int viewportWidth) override;
  void paintContent(QPainter& painter, const QRectF& dirty) override;
  void forEachCard(const QRectF& area, const CardVisitor& visit) const override;
  void forEachItem(const QRectF& area, const ItemVisitor& visit) const override;
  GridHit hitAt(const QPointF& contentPoint) const override;
  void activate(const GridHit& hit, Qt::KeyboardModifiers modifiers) override;
  void longPress(const GridHit& hit) override;
  const bridge::PhotoDto* photoOf(const GridHit& hit) const override;
  QString tooltipOf(const GridHit& hit) const override;
  int offsetAfterLayout(int offset) override;
  void imageLoaded(const ImageKey& key, bool ok) override;
  void visibleChanged(const QRectF& visible) override;

 private:
  // One shown group laid out, coordinates relative to the section's top-left corner.
  struct Section {
    double top = 0;  // in the content
    double height = 0;
    bool exact = false;  // an exact-duplicate group: the copy list, whatever the tab
    bool dirty = true;   // to lay out again
    // A similar group packed with the ratios known (`cards` filled); otherwise it stands at
    // the height of its photos taken as square.
    bool packed = false;
    bool unmeasured = false;    // packed with a photo whose ratio was not known
    int suggestions = 0;        // members with the suggested-keeper flag
    int summaryLines = 0;       // an exact group's
    std::vector<QRectF> cards;  // packed similar: one per member
  };
  struct ScrollAnchor {
    int section = -1;
    double offsetInSection = 0;
  };
  // What the copy rows of one paint share, made at the first exact group it paints.
  struct CopyRowPaint;

  bool isExact(int index) const;
  std::vector<bridge::PhotoDto> suggestionsOf(int index) const;
  const bridge::PhotoDto& representativeOf(int index) const;
  int summaryLinesOf(int index) const;
  // The header line's parts, relative to the section (measured when asked).
  QRectF acceptRectIn(int index) const;
  QRectF titleRectIn(int index) const;
  // Lays out a section for laidWidth_: an exact group's body, a similar group packed with the
  // ratios known (`pack`) or with its photos taken as square.
  void layoutSection(int index, bool pack);
  // Packs the similar sections meeting `range` not packed yet; a height that changed above
  // what the user sees moves the offset with it. Answers whether a height changed.
  bool packSectionsMeeting(const QRectF& range);
  // Lays out the sections `indices` (ascending) again where they stand, packed when `pack` or
  // when packed before: a height that changed moves the sections below it, and one above
  // what the user sees moves the offset with it. Repaints only what changed in sight (not
  // every section: a ratio arrives for nearly every thumbnail). Answers whether a height
  // changed.
  bool layoutSectionsInPlace(const std::vector<int>& indices, bool pack);
  // Lays out the section `index` again on the next turn of the event loop, after a ratio it
  // waited for was measured (several arrivals, one pass).
  void relayoutRemeasuredSoon(int index);
  void placeSections();
  int contentBottom() const;
  // A similar section's cards (section coordinates): packed, or its photos taken as square.
  std::vector<QRectF> cardsOf(int index) const;
  // An exact section's body (section coordinates).
  ExactGroupLayout exactLayoutIn(int index) const;
  std::optional<QRect> partRectIn(int index, std::size_t member, PhotoCardPart part) const;
  int sectionAt(double y) const;
  std::pair<int, int> sectionsMeeting(const QRectF& visible) const;
  QPointF sectionOrigin(int index) const;
  QRectF bodyRect(int index, const QRectF& rect) const;  // section-relative to content
  GridHit hitInSection(int index, const QPointF& point) const;
  const bridge::PhotoDto* memberById(int groupIndex, std::int64_t photoId) const;
  ScrollAnchor captureAnchor() const;
  // The name a copy row shows: the resolved one (empty until it arrives), cut to its column.
  OriginalFileName nameOf(const bridge::PhotoDto& photo) const;
  static QFont exactNameFont();
  QString shownName(const bridge::PhotoDto& photo, const QRectF& nameColumn, const QFont& nameFont) const;
  QString exactMetaLine(const bridge::PhotoDto& photo, const CaptureDateFormatter& dates) const;
  // The suggested keeper's star after the name in a copy row; empty for other copies.
  QRectF exactStarRect(const bridge::PhotoDto& photo, const QRectF& row) const;
  QRectF exactStarRect(const bridge::PhotoDto& photo, const QRectF& row, const QFont& nameFont,
                       const QString& shown) const;
  static QCoro::Task<> resolveName(QPointer<GroupedGridView> view, QString path);

  // The section's rectangle in the content.
  QRectF sectionRectIn(int index) const;
  void paintSection(QPainter& painter, int index, const QRectF& dirty, std::optional<CopyRowPaint>& copyRows);
  void paintHeaderLine(QPainter& painter, int index, const QPointF& origin);
  void paintExactGroup(QPainter& painter, int index, const QPointF& origin, const CopyRowPaint& copyRows);
  void paintExactRow(QPainter& painter, const bridge::PhotoDto& photo, const QRectF& row, bool first, bool last,
                     const CopyRowPaint& copyRows);

  std::vector<Section> sections_;
  std::vector<int> exactSections_;               // the indices of the exact sections
  QHash<std::int64_t, RangeSelection> anchors_;  // per group id
  QHash<QString, QList<int>> unmeasured_;        // path -> similar sections waiting for its ratio
  std::vector<int> remeasured_;                  // sections to lay out again on the next turn
  QHash<QString, OriginalFileName> names_;
  mutable QHash<QString, int> acceptAdvances_;  // the accept label's width by its text
  mutable ElidedTexts elidedTexts_;
  QSet<QString> naming_;
  double laidWidth_ = -1;
  int laidScreenWidth_ = -1;
  std::optional<int> laidBodyHeight_;
  ReviewLayout laidLayout_;
  int laidHeaderBottom_ = -1;
  ScrollAnchor anchor_;
  bool modelChanged_ = true;
  bool packing_ = false;
  double contentLeft_ = 0;
  double sectionsTop_ = 0;
  KeyedFades* rowTints_;
};

}  // namespace tovrin::app
