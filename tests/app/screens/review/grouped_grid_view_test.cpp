// The grouped tabs, driven offscreen with the mouse on the real view over a fake review:
// numbering over shown groups, the accept button, exact groups (preview, summary, stacking
// by the group's width and dates by the screen's), keep only this, ranges that stay inside
// their group, rows re-packed as thumbnails are measured and sections packed as they come
// near, both without moving what the user sees, and the empty message under the header.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "theme/theme.h"
#include "widgets/review_grid/aspect_ratios.h"
#include "widgets/review_grid/empty_review_state.h"
#include "widgets/review_grid/exact_group_layout.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::testing {
namespace {

using app::PhotoCardPart;
using app::ReviewTabKind;

class GroupedGridViewTest : public ReviewGridTest {
 protected:
  // Waits until the image loader has nothing left to do, for at most 500 turns of 5 ms, about 2.5
  // seconds. It then returns either way, so a loader that is stuck shows up as a failed
  // expectation and not as a hanging test.
  static void waitForImages() {
    for (int turn = 0; turn < 500 && !app::ImageLoader::instance().isIdle(); ++turn) QTest::qWait(5);
    processPostedEvents();
    // A second round, for events that were posted while the first one ran.
    processPostedEvents();
  }
};

TEST_F(GroupedGridViewTest, NumbersShownGroupsWithoutGapsAndNamesThemByKind) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11), photo(12)}), similarGroup(2, {photo(21), photo(22), photo(23)}),
                    similarGroup(3, {photo(31), photo(32)})};
  // Sorting by group size puts group 2, with three photos, in front of the two pairs. "Group 1"
  // below is therefore the group with id 2: the number is the place on the screen, not the id.
  openReview(summary, {.reviewSortMode = app::ReviewSortMode::groupSize});
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar);
  ASSERT_EQ(view->groups().size(), 3u);
  EXPECT_EQ(view->headerText(0), QStringLiteral("Group 1 · 3 photos"));

  // Takes group 2 down from three photos to one, photo 21, which has nothing left to be compared
  // with.
  state_->hideCommitted(22);
  state_->hideCommitted(23);
  processPostedEvents();
  ASSERT_EQ(view->groups().size(), 2u) << "a group left with one visible photo is gone";
  EXPECT_EQ(view->headerText(0), QStringLiteral("Group 1 · 2 photos"));
  EXPECT_EQ(view->headerText(1), QStringLiteral("Group 2 · 2 photos")) << "numbered without a gap";
}

TEST_F(GroupedGridViewTest, HeaderTextsFollowTheGroupKindAndTheTab) {
  bridge::ScanSummaryDto summary;
  summary.groups = {exactGroup(1, {photo(11), photo(12)}),
                    similarGroup(2, {photo(21), photo(22)}, 0.9, /*burst=*/true)};
  app::AppSettings settings;
  // With this setting, the group flagged as a burst is found in a tab of its own, where its header
  // says "Burst" instead of "Group".
  settings.splitBurstsTab = true;
  openReview(summary, settings);
  auto* exact = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates);
  EXPECT_EQ(exact->headerText(0), QStringLiteral("Group 1 · 2 copies"));
  // Drops the first view before the bursts tab is shown over the same state; exact must not be
  // used after this.
  view_.reset();
  auto* bursts = show<app::GroupedGridView>(ReviewTabKind::bursts);
  ASSERT_EQ(bursts->groups().size(), 1u);
  EXPECT_EQ(bursts->headerText(0), QStringLiteral("Burst 1 · 2 photos"));
}

TEST_F(GroupedGridViewTest, TheAcceptButtonNamesAndPassesEverySuggestion) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11), photo(12)}),
                    similarGroup(2, {photo(21, {.keeper = true}), photo(22), photo(23, {.keeper = true})}),
                    similarGroup(3, {photo(31, {.keeper = true}), photo(32)})};
  openReview(summary, {.reviewSortMode = app::ReviewSortMode::groupSize});
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar);
  ASSERT_EQ(view->groups()[0].id, 2);
  // Groups 1 and 3 both have two photos, so the sort by size does not settle which comes first.
  // Single is the place of group 3, the one with a suggestion. Places 1 and 2 add up to 3, so 3 -
  // single is the place of group 1.
  const int single = view->groups()[1].id == 3 ? 1 : 2;
  EXPECT_EQ(view->acceptText(0), QStringLiteral("Accept suggested keepers"));
  EXPECT_EQ(view->acceptText(single), QStringLiteral("Accept suggested keeper"));
  EXPECT_TRUE(view->acceptRect(3 - single).isEmpty()) << "no suggestion, no button";
  // Something that points at the accept button by name gets the one of the first group showing it,
  // here the group at the top.
  EXPECT_EQ(view->anchorRect(QStringLiteral("acceptSuggestedKeeper")), view->acceptRect(0));

  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->acceptRect(0).center());
  processPostedEvents();
  // Both suggested keepers are kept and only the remaining photo is marked for deletion. Passing
  // just the first suggestion would have marked 23 for deletion too.
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{21, "keep"}, {22, "delete"}, {23, "keep"}}));
}

TEST_F(GroupedGridViewTest, TheAcceptButtonTakesAtMostSixtyPercentOfTheScreen) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11, {.keeper = true}), photo(12)})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar, {240, 600});
  // 60% of a 240 px screen is 144 px, with one more allowed for rounding to whole pixels. The
  // lower bound below makes sure the button was limited and not squeezed to nothing.
  EXPECT_LE(view->acceptRect(0).width(), 144 + 1);
  EXPECT_GT(view->acceptRect(0).width(), 100);
}

TEST_F(GroupedGridViewTest, ExactGroupsShowTheirPreviewAndSummary) {
  bridge::ScanSummaryDto summary;
  // Each copy is 2048 bytes, exactly 2 KB, so the freed space can be read off the number of
  // deletions: three give 6.0 KB and two give 4.0 KB.
  summary.groups = {exactGroup(1, {photo(11, {.size = 2048}), photo(12, {.size = 2048}), photo(13, {.size = 2048})})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates);
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  EXPECT_TRUE(view->exactSummary(0).isEmpty()) << "no marks, no summary";

  const auto layout = view->exactLayout(0);
  ASSERT_TRUE(layout.has_value());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layout->preview.center().toPoint());
  processPostedEvents();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 11) << "without a keeper the first copy stands for the group";

  click(12, PhotoCardPart::keep);
  EXPECT_EQ(view->exactSummary(0), QStringList{QStringLiteral("Keep 1 · Delete 0 · Frees 0 B")});

  // Pressing keep again clears the mark on photo 12. This has to come first, because delete is
  // disabled on a kept photo and the loop's press on 12 would do nothing.
  click(12, PhotoCardPart::keep);
  for (const std::int64_t id : {11, 12, 13}) click(id, PhotoCardPart::delete_);
  EXPECT_EQ(view->exactSummary(0), (QStringList{QStringLiteral("Keep 0 · Delete 3 · Frees 6.0 KB"),
                                                QStringLiteral("Every copy is marked for deletion.")}));
  // The layout is asked for again because the one fetched above dates from before the marks, when
  // there was no summary.
  EXPECT_EQ(view->exactLayout(0)->summaryLines, 2) << "the section grew for the warning";
  // The first press clears the delete mark on photo 13 and the next keeps it. Photos 11 and 12
  // stay marked, so 2 * 2048 bytes are freed and the warning disappears.
  click(13, PhotoCardPart::delete_);
  click(13, PhotoCardPart::keep);
  EXPECT_EQ(view->exactSummary(0), QStringList{QStringLiteral("Keep 1 · Delete 2 · Frees 4.0 KB")});

  // Photo 12 is marked for deletion at this point, so keep only this also has to turn its own mark
  // around.
  click(12, PhotoCardPart::keepOnly);
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{11, "delete"}, {12, "keep"}, {13, "keep"}}))
      << "keep only this leaves the copy marked keep alone";
}

// The selection is painted wherever a selected photo is shown, and it never hides a mark: a
// selected copy row of an exact group carries a leading bar in the primary colour and, while
// unmarked, a tint of it; a row marked for deletion keeps its red tint, selected or not.
TEST_F(GroupedGridViewTest, ExactCopyRowsPaintTheSelectionBesideTheirMark) {
  // Taken from the theme in use, so the comparison follows the palette and does not depend on a
  // fixed colour.
  const QColor primary = app::Theme::instance().color(app::ColorRole::primary);
  // A fresh exact group of three copies, `marked` marked for deletion and `selected` selected.
  const auto showGroup = [&](const std::vector<std::int64_t>& marked, const std::vector<std::int64_t>& selected) {
    bridge::ScanSummaryDto summary;
    summary.groups = {exactGroup(1, {photo(11), photo(12), photo(13)})};
    view_.reset();  // before the state it shows
    openReview(summary);
    auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates);
    for (const std::int64_t id : marked) click(id, PhotoCardPart::delete_);
    for (const std::int64_t id : selected) state_->toggleSelected(photo(id), true);
    processPostedEvents();
    return view;
  };
  // A spot of row `row`'s own background (right of the thumbnail, above the texts) and one of
  // its leading edge.
  const auto spots = [](app::GroupedGridView* view, std::size_t row) {
    const auto layout = view->exactLayout(0);
    EXPECT_TRUE(layout.has_value() && layout->rows.size() == 3u);
    // ASSERT_TRUE cannot be used in a lambda that returns a value. This return stands in for it,
    // keeping the row access below within bounds and giving back invalid colours after the failure
    // is recorded.
    if (!layout || layout->rows.size() != 3u) return std::pair<QColor, QColor>{};
    const QRectF rect = layout->rows[row];
    const app::ExactRowParts parts = app::ExactGroupLayout::rowParts(rect);
    const QImage shown = view->viewport()->grab().toImage();
    // The background is read 5 px right of the thumbnail and 3 px below the row's top, and the
    // leading edge 3.5 px into the row at half its height, where the selection bar runs.
    return std::pair{shown.pixelColor(QPointF(parts.thumbnail.right() + 5, rect.top() + 3).toPoint()),
                     shown.pixelColor(QPointF(rect.left() + 3.5, rect.center().y()).toPoint())};
  };
  const auto isIn = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };

  // The yardstick for all cases: rows 0 and 1 are unmarked and row 2, photo 13, is marked for
  // deletion, with nothing selected. The colours are copied out, since the next showGroup destroys
  // this view.
  auto* reference = showGroup({13}, {});
  const auto plain = spots(reference, 0);
  const auto marked = spots(reference, 2);
  EXPECT_EQ(spots(reference, 1), plain) << "unmarked rows look alike before any selection";
  EXPECT_NE(marked.first, plain.first) << "a marked row is tinted";
  // The excess of red over blue is compared, not the red value itself, because a tint can change
  // the lightness of the whole colour. The larger excess shows that the row moved towards red.
  EXPECT_GT(marked.first.red() - marked.first.blue(), plain.first.red() - plain.first.blue())
      << "and the tint is red";

  // Together the cases put each mix of marked and selected on some row. In the fourth, row 0 is
  // only selected, row 1 is both, and row 2 is only marked, so it must look exactly like the
  // marked reference row, without a bar.
  const struct {
    const char* name;
    std::vector<std::int64_t> marked;
    std::vector<std::int64_t> selected;
  } cases[] = {
      {"one copy selected", {}, {12}},
      {"two copies selected", {}, {11, 12}},
      {"a marked copy selected", {12}, {12}},
      {"a marked and an unmarked copy selected, a third marked", {12, 13}, {11, 12}},
      {"every copy marked and selected", {11, 12, 13}, {11, 12, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = showGroup(c.marked, c.selected);
    for (std::size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      // No copy is a suggested keeper, so the rows keep the given order and row 0, 1 and 2 show
      // photos 11, 12 and 13.
      const std::int64_t id = 11 + std::int64_t(row);
      const bool isMarked = isIn(c.marked, id);
      const auto [background, edge] = spots(view, row);
      // What the row would look like without a selection, which depends only on its mark.
      const auto& unselected = isMarked ? marked : plain;
      if (!isIn(c.selected, id)) {
        EXPECT_EQ(background, unselected.first);
        EXPECT_EQ(edge, unselected.second);
        continue;
      }
      // The bar is expected whether or not the row is marked, because on a marked row it is the
      // only sign of the selection: the background stays that of the mark.
      EXPECT_EQ(edge, primary) << "a selected row carries the primary bar";
      if (isMarked) {
        EXPECT_EQ(background, marked.first) << "a selected row keeps its mark's red tint";
      } else {
        EXPECT_NE(background, plain.first) << "an unmarked selected row is tinted";
        EXPECT_NE(background, marked.first) << "in the selection's colour, not the mark's";
      }
    }
  }
}

TEST_F(GroupedGridViewTest, AKeeperStandsForItsExactGroup) {
  bridge::ScanSummaryDto summary;
  // The keeper is deliberately the second copy given, so opening photo 12 cannot be confused with
  // falling back to the first one.
  summary.groups = {exactGroup(1, {photo(11), photo(12, {.keeper = true})})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates);
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->exactLayout(0)->preview.center().toPoint());
  processPostedEvents();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 12);
}

TEST_F(GroupedGridViewTest, CopyRowsFillInTheirNamesAndStarTheSuggestedKeeper) {
  bridge::ScanSummaryDto summary;
  summary.groups = {exactGroup(1, {photo(11), photo(12, {.keeper = true})})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates);
  const auto& copies = view->groups()[0].photos;
  // The names arrive after the rows are first shown, so the test polls for up to 5 seconds instead
  // of reading at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->resolvedName(copies[1]) == QStringLiteral("11.jpg"); }, 5000))
      << "names are looked up for the rows shown";
  const bridge::PhotoDto& keeper = copies[0];
  // The suggested keeper is listed first although it was given second, which is why copies[1]
  // above is photo 11.
  ASSERT_EQ(keeper.id, 12);
  EXPECT_EQ(view->resolvedName(keeper), QStringLiteral("12.jpg"));
  EXPECT_FALSE(view->exactStarRect(11).has_value());
  const auto star = view->exactStarRect(12);
  ASSERT_TRUE(star.has_value());
  QHelpEvent help(QEvent::ToolTip, star->center(), view->viewport()->mapToGlobal(star->center()));
  QCoreApplication::sendEvent(view->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Suggested keeper"));
  QToolTip::hideText();
  // The global position is left at its default here: the tooltip text is looked up by the position
  // within the viewport.
  QHelpEvent keep(QEvent::ToolTip, centreOf(11, PhotoCardPart::keep), QPoint());
  QCoreApplication::sendEvent(view->viewport(), &keep);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Keep"));
  QToolTip::hideText();
}

TEST_F(GroupedGridViewTest, ExactGroupsStackByTheirWidthAndDatesFollowTheScreen) {
  struct Case {
    const char* name;
    int windowWidth;
    bool stacked;
    QString date;
  };
  // 2024-03-07 08:05 UTC, 09:05 in Berlin.
  const std::int64_t capture = 1709798700;
  // Two widths are compared with 600 px: the group's, which is the window less 24 px, decides on
  // stacking, and the window's own decides on the time. At 610 px they disagree: 586 is too narrow
  // for side by side, while 610 is wide enough for the time. At 624 px the group has exactly 600,
  // which already counts as wide enough.
  const std::vector<Case> cases = {
      {"610 px: 586 px for the group, stacked; the screen shows the time", 610, true, "Mar 7, 2024 09:05"},
      {"599 px: stacked, the date alone", 599, true, "Mar 7, 2024"},
      {"624 px: exactly 600 px for the group, side by side", 624, false, "Mar 7, 2024 09:05"},
  };
  for (const Case& c : cases) {
    view_.reset();
    state_.reset();
    renewServices();
    bridge::ScanSummaryDto summary;
    summary.groups = {exactGroup(1, {photo(11, {.time = capture}), photo(12, {.time = capture})})};
    openReview(summary);
    auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates, {c.windowWidth, 700});
    // A vertical scroll bar could take some of the viewport's width and shift the cases, which lie
    // close to the limit.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    processPostedEvents();
    EXPECT_EQ(view->exactLayout(0)->stacked, c.stacked) << c.name;
    // The photos are made without a size of their own, so the 1000 B is the fixture's default.
    EXPECT_EQ(view->exactMetaLine(view->groups()[0].photos[0]), QStringLiteral("JPG · 1000 B · ") + c.date) << c.name;
  }
}

TEST_F(GroupedGridViewTest, RangesStayInsideTheirGroup) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11), photo(12), photo(13)}), similarGroup(2, {photo(21), photo(22)})};
  openReview(summary, {.reviewSortMode = app::ReviewSortMode::groupSize});
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar);
  // Each group keeps its own anchor. This click sets the one of group 1 to photo 11, and the
  // Shift-click on 22 finds none in group 2, so it selects that photo alone and anchors there.
  click(11, PhotoCardPart::open, Qt::ControlModifier);
  click(22, PhotoCardPart::open, Qt::ShiftModifier);
  EXPECT_EQ(selectedIds(), (std::vector<std::int64_t>{11, 22})) << "the second group has no anchor of its own yet";
  EXPECT_EQ(view->rangeAnchor(2), 22);
  // The range starts from 11, the anchor of group 1, and adds 12 and 13. The more recent click on
  // 22 plays no part in it.
  click(13, PhotoCardPart::open, Qt::ShiftModifier);
  EXPECT_EQ(selectedIds(), (std::vector<std::int64_t>{11, 22, 12, 13}));

  click(21, PhotoCardPart::keepOnly);
  // Only group 2 is marked. The photos of group 1 stay undecided although all three are selected.
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{21, "keep"}, {22, "delete"}}));
}

TEST_F(GroupedGridViewTest, MeasuredRatiosRepackRowsWithoutMovingTheView) {
  QTemporaryDir folder;
  // Group 1 (on top): a panorama, unmeasured until its thumbnail is decoded.
  const QString panorama = folder.filePath(QStringLiteral("panorama.png"));
  // Four times as wide as it is high, so the measured ratio has to come out as 4.0.
  QImage(400, 100, QImage::Format_RGB32).save(panorama);
  const QString broken = folder.filePath(QStringLiteral("broken.png"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // This file exists but cannot be decoded, which is a different failure from the missing files
  // the other members point to.
  file.write("not an image");
  file.close();
  bridge::ScanSummaryDto summary;
  std::vector<bridge::PhotoDto> first;
  // Twelve members make this the largest group, so sorting by size puts it on top, where its
  // thumbnails are loaded first.
  for (int i = 1; i <= 12; ++i) {
    bridge::PhotoDto member = photo(100 + i);
    member.thumbnailPath = (i == 1   ? panorama
                            : i == 2 ? broken
                                     : QStringLiteral("/missing/%1.png").arg(i))
                               .toStdString();
    first.push_back(member);
  }
  summary.groups.push_back(similarGroup(1, first));
  for (int g = 2; g <= 40; ++g) summary.groups.push_back(similarGroup(g, {photo(g * 10), photo(g * 10 + 1)}));
  openReview(summary, {.reviewSortMode = app::ReviewSortMode::groupSize});
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar, {900, 600});
  // The ratios are known only once the thumbnails have been decoded or have failed, and the rows
  // are packed again after that.
  waitForImages();
  EXPECT_EQ(app::AspectRatios::instance().cached(panorama), 4.0);
  EXPECT_EQ(app::AspectRatios::instance().cached(broken), 1.0) << "an undecodable thumbnail counts as square";
  // The cache holds the true ratio of 4, but a card is laid out at no more than 2: a row 210 px
  // high gives 420 px and not 840.
  EXPECT_DOUBLE_EQ(view->cardWidths(0)[0][0], 420.0) << "the panorama at ratio 2";
}

TEST_F(GroupedGridViewTest, SectionsPackedAsTheyComeNearDoNotMoveWhatIsShown) {
  // Every photo measured before as a panorama: three to a group take two rows once packed,
  // one row while their section, away from the viewport, takes them as square.
  bridge::ScanSummaryDto summary;
  for (int g = 1; g <= 40; ++g) {
    std::vector<bridge::PhotoDto> members;
    for (int m = 0; m < 3; ++m) {
      members.push_back(photo(5000 + g * 10 + m));
      // Recorded under the photo's own path before the view exists, so the ratio is known without
      // decoding anything. The cache is shared through its instance, and the other tests here use
      // no photo ids in the 5000s.
      app::AspectRatios::instance().record(QString::fromStdString(members.back().path),
                                           QImage(400, 100, QImage::Format_RGB32));
    }
    summary.groups.push_back(similarGroup(g, members));
  }
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar, {900, 600});
  // The grid is 876 px wide. Two panoramas take 840 px plus the gap, and a third would bring it to
  // 1260, so it wraps onto a second row. Taken as squares, the three need 630 px plus gaps and fit
  // on one.
  const std::vector<std::vector<double>> packed = {{420, 420}, {420}};
  EXPECT_EQ(view->cardWidths(0), packed) << "the sections in sight are packed at once";
  EXPECT_EQ(view->cardWidths(30), (std::vector<std::vector<double>>{{210, 210, 210}})) << "a far one waits";
  const int oneRow = view->sectionRect(30).height();

  // Straight to 10 px into a far section: it and those around it are packed, taller, and it
  // stays where the user put it.
  view->setScrollOffset(view->scrollOffset() + view->sectionRect(30).top() + 10);
  processPostedEvents();
  // Section rectangles are relative to the viewport, so a top of -10 means scrolled 10 px into the
  // section. Packing the sections above makes them taller and would push this one down, unless the
  // scroll offset grows by the same amount.
  EXPECT_EQ(view->sectionRect(30).top(), -10);
  EXPECT_EQ(view->cardWidths(30), packed);
  EXPECT_GT(view->sectionRect(29).height(), oneRow) << "half a screen above is packed too";
}

TEST_F(GroupedGridViewTest, ASectionGrowingAboveTheViewportDoesNotMoveWhatIsShown) {
  bridge::ScanSummaryDto summary;
  // Four copies: the list, not the preview, sets the section's height.
  for (int g = 1; g <= 30; ++g) {
    summary.groups.push_back(exactGroup(g, {photo(g * 10), photo(g * 10 + 1), photo(g * 10 + 2), photo(g * 10 + 3)}));
  }
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates, {900, 600});
  const int sectionHeight = view->sectionRect(0).height();
  // The view is still at the top, so the section's top in the viewport is also its place in the
  // content. Adding 30 leaves it starting 30 px above the visible edge.
  view->setScrollOffset(view->sectionRect(10).top() + 30);
  const QRect before = view->sectionRect(10);
  EXPECT_EQ(before.top(), -30);

  // The first group gains its summary line and then the warning, far above the viewport.
  auto marking = state_->setDecision(view->groups()[0].photos[0], app::PhotoAction::delete_);
  // Each mark is awaited before the next is begun, so the section passes through its states one by
  // one: the summary line comes with the first mark, the warning only once all four copies are
  // marked.
  awaitTask(std::move(marking));
  for (std::size_t copy = 1; copy < 4; ++copy) {
    auto next = state_->setDecision(view->groups()[0].photos[copy], app::PhotoAction::delete_);
    awaitTask(std::move(next));
  }
  processPostedEvents();
  // Makes sure the first section really grew. Without that growth, the next expectation would hold
  // even if the view did nothing to keep its place.
  EXPECT_GT(view->sectionRect(0).height(), sectionHeight);
  EXPECT_EQ(view->sectionRect(10), before);
}

TEST_F(GroupedGridViewTest, AnEmptyTabKeepsItsHeaderAboveTheMessage) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11), photo(12)})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::similar);
  auto* header = new QLabel(QStringLiteral("sort"));
  // A fixed height makes the position of the message predictable: 12 px of margin, 40 of header
  // and 4 of gap put it at 56.
  header->setFixedHeight(40);
  view->setHeader(header);
  // Photo 11 stays visible, but a group of one is not shown, so the tab becomes empty. Unlike the
  // flat tab, which hides its header when empty, this view keeps the one it was given.
  state_->hideCommitted(12);
  processPostedEvents();
  auto* empty = view->findChild<app::EmptyReviewState*>();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(empty->geometry().top(), 12 + 40 + 4) << "below the header block";
  EXPECT_EQ(empty->message(), QStringLiteral("No similar-photo groups left to review."));
}

}  // namespace
}  // namespace tovrin::testing
