// The savings donut painted into an image (the ring and arc colours at chosen angles, the gap
// a trailing arc leaves, savings past a full turn, nothing but the ring without scanned
// bytes), its centre, and the savings card's layout on either side of 420 pixels.
#include "screens/scan_summary/donut_painter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "app/screens/scan_summary/summary_fixtures.h"
#include "packages/ui_kit/chip.h"
#include "screens/scan_summary/savings_card.h"
#include "screens/scan_summary/savings_donut.h"

namespace tovrin::app {
namespace {

using testing::photosOf;

// The ring's outer edge is at 118 + 28 / 2 = 132, half of this side, so the ring just touches the
// image's edges. The 28, 118 and 2.5 / 118 expected below all follow from this size and change
// with it.
constexpr double kSide = 264;  // k = 2: a 28-pixel ring at radius 118

const ColorScheme& scheme() { return ColorScheme::light(); }

// Bursts and low quality stay at zero bytes, so the arc counts checked below also show that a
// category without savings gets no arc.
std::array<SavingsCategory, kSavingsKindCount> categories(qint64 exact, qint64 similar, qint64 screenshots) {
  return {{{SavingsKind::exact, exact},
           {SavingsKind::similar, similar},
           {SavingsKind::bursts, 0},
           {SavingsKind::screenshots, screenshots},
           {SavingsKind::lowQuality, 0}}};
}

// The image starts white so that a pixel the painter leaves alone can be told from the ring's
// surface colour.
QImage paint(const DonutGeometry& geometry) {
  QImage image(static_cast<int>(kSide), static_cast<int>(kSide), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DonutPainter::paint(painter, QRectF(0, 0, kSide, kSide), geometry);
  return image;
}

// The pixel on the ring's middle line at `degrees` clockwise from the top, `along` pixels
// further on along the ring.
QColor ringAt(const QImage& image, const DonutGeometry& geometry, double degrees, double along = 0) {
  // Angle zero points right and y grows downwards, so -π/2 is the top and a growing angle runs
  // clockwise. Dividing `along` by the radius turns pixels on the ring into radians. For 90
  // degrees the angle is 0, which gives the pixel at x = 132 + 118 = 250, y = 132.
  const double angle = -std::numbers::pi / 2 + degrees * std::numbers::pi / 180 + along / geometry.radius;
  const double centre = kSide / 2;
  return image.pixelColor(static_cast<int>(centre + geometry.radius * std::cos(angle)),
                          static_cast<int>(centre + geometry.radius * std::sin(angle)));
}

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white. Alpha is left out.
int distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The tolerance of 6 is for all three channels together; it absorbs rounding in the painting but
// still tells the ring, the arcs and the white background apart.
void expectColour(const QColor& actual, const QColor& expected, const char* where) {
  EXPECT_LE(distance(actual, expected), 6)
      << where << ": " << actual.name().toStdString() << " for " << expected.name().toStdString();
}

TEST(SavingsDonutTest, ArcsRunClockwiseFromTheTopInTheirColoursOverTheRing) {
  // A quarter exact, a quarter screenshots, half unsaved.
  const DonutGeometry geometry = donutGeometry(categories(250, 0, 250), 1000, kSide, scheme());
  // The 500 bytes that nothing would save get no arc; there the ring stays bare.
  ASSERT_EQ(geometry.arcs.size(), 2u);
  EXPECT_DOUBLE_EQ(geometry.thickness, 28);
  EXPECT_DOUBLE_EQ(geometry.radius, 118);
  EXPECT_DOUBLE_EQ(geometry.arcs[0].start, -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(geometry.arcs[1].start, 0.0) << "the next arc starts where the full sweep ends";
  // Only the sweep is shortened. The next start is computed from the full quarter turn, which is
  // why arcs[1] begins at exactly 0 and the gaps do not add up from arc to arc.
  EXPECT_NEAR(geometry.arcs[0].sweep, std::numbers::pi / 2 - 2.5 / 118, 1e-12) << "shortened by 2.5 / r";

  const QImage image = paint(geometry);
  // The samples at 45 and 135 degrees are the middles of the two quarter arcs and 270 is the
  // middle of the unsaved half, all far from the round ends.
  expectColour(ringAt(image, geometry, 45), scheme().color(ColorRole::primary), "exact at 45°");
  expectColour(ringAt(image, geometry, 135), QColor(0x00, 0x9E, 0x73), "screenshots at 135°");
  expectColour(ringAt(image, geometry, 270), scheme().color(ColorRole::surface), "the bare ring at 270°");
  expectColour(image.pixelColor(static_cast<int>(kSide / 2), static_cast<int>(kSide / 2)), Qt::white, "the hole");
}

TEST(SavingsDonutTest, ATrailingArcLeavesItsGapAndASingleArcNone) {
  // The round end reaches 14 px past an arc's end; with the gap 2.5 px less. 12.75 px past
  // the full sweep lies in the gap.
  const DonutGeometry two = donutGeometry(categories(250, 250, 0), 1000, kSide, scheme());
  // Both geometries end their full sweep at 180 degrees, one with two quarter arcs and one with a
  // single half turn, so the same pixel can be compared in both.
  const DonutGeometry one = donutGeometry(categories(0, 500, 0), 1000, kSide, scheme());
  ASSERT_EQ(two.arcs.size(), 2u);
  ASSERT_EQ(one.arcs.size(), 1u);
  EXPECT_DOUBLE_EQ(one.arcs[0].sweep, std::numbers::pi) << "a single category has no gap";
  const QColor secondary = scheme().color(ColorRole::secondary);
  const QColor ring = scheme().color(ColorRole::surface);
  // The shortened arc's round end reaches 14 - 2.5 = 11.5 pixels past 180 degrees and the single
  // arc's reaches 14. At 12.75, midway between them, the first must show the ring and the second
  // the arc.
  const QColor inGapOfTwo = ringAt(paint(two), two, 180, 12.75);
  const QColor pastOne = ringAt(paint(one), one, 180, 12.75);
  // The sample is little more than a pixel from the round end, where the edge may be blended, so
  // it only has to be nearer to the ring's colour than to the arc's.
  EXPECT_LT(distance(inGapOfTwo, ring), distance(inGapOfTwo, secondary)) << inGapOfTwo.name().toStdString();
  expectColour(pastOne, secondary, "the single arc's round end");
}

TEST(SavingsDonutTest, SavingsPastTheScannedBytesRunPastAFullTurnAndNothingScannedShowsTheRing) {
  // 1500 bytes saved of 1000 scanned make one and a half turns. The first arc sweeps 1.8π from
  // -π/2, so the second starts at 1.3π and ends near 2.5π, well past 1.5π, where the first full
  // turn closes.
  const DonutGeometry over = donutGeometry(categories(900, 600, 0), 1000, kSide, scheme());
  ASSERT_EQ(over.arcs.size(), 2u);
  EXPECT_GT(over.arcs[1].start + over.arcs[1].sweep, 3 * std::numbers::pi / 2) << "not clamped";

  const DonutGeometry empty = donutGeometry(categories(0, 0, 0), 0, kSide, scheme());
  EXPECT_TRUE(empty.arcs.empty());
  // Here the savings are not zero but the total they would be divided by is.
  const DonutGeometry zero = donutGeometry(categories(5, 5, 0), 0, kSide, scheme());
  EXPECT_TRUE(zero.arcs.empty()) << "below 1 scanned byte nothing but the ring";
  const QImage image = paint(empty);
  for (const double degrees : {0.0, 90.0, 200.0})
    expectColour(ringAt(image, empty, degrees), scheme().color(ColorRole::surface), "ring");
}

TEST(SavingsDonutTest, TheCentreShowsTheTotalAndTheShareOfTheScannedBytes) {
  const testing::EnglishTexts english;
  const struct {
    qint64 savings;
    qint64 scanned;
    const char* bytes;
    const char* percent;
  } cases[] = {
      {0, 0, "0 B", "0.0% of 0 B scanned"},
      {95, 1000, "95 B", "9.5% of 1000 B scanned"},
      {124, 1000, "124 B", "12% of 1000 B scanned"},
  };
  // A share of 9.5% keeps its decimal while 12.4% is shown as 12%. Sizes turn to KB at 1024, so
  // 1000 stays in bytes.
  for (const auto& c : cases) {
    bridge::ScanSummaryDto summary;
    summary.screenshots = photosOf(1, {c.savings});
    // An ungrouped photo brings the scanned bytes up to the case's total without adding savings:
    // 1000 - 95 = 905 in the second case.
    if (c.scanned > c.savings) summary.ungrouped = photosOf(10, {c.scanned - c.savings});
    SavingsDonut donut;
    donut.setFigures(computeSummaryFigures(summary, false));
    EXPECT_EQ(donut.centre()->bytesText(), QString::fromLatin1(c.bytes));
    EXPECT_EQ(donut.centre()->percentText(), QString::fromLatin1(c.percent));
    EXPECT_LE(donut.centre()->fitScale(), 1.0);
  }
}

TEST(SavingsCardTest, FromFourHundredTwentyTheChipsStandRightOfALargerDonut) {
  const SummaryFigures figures = computeSummaryFigures(testing::mixedSummary(), true);
  // 419 and 420 stand on either side of the switch; 300 and 700 show that the donut keeps its two
  // sizes further away from it.
  const struct {
    int width;
    bool wide;
    int donut;
  } cases[] = {{419, false, 132}, {420, true, 176}, {700, true, 176}, {300, false, 132}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    SavingsCard card(figures, new QWidget);
    card.resize(c.width, 600);
    card.show();
    // The layout must have run before any position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(card.isWide(), c.wide);
    EXPECT_EQ(card.donut()->width(), c.donut);
    // The figures are computed with bursts split off, which gives bursts a chip of their own
    // beside similar photos.
    ASSERT_EQ(card.chips().size(), 5) << "every category with savings";
    const QRect donut(card.donut()->mapTo(&card, QPoint()), card.donut()->size());
    const QRect chip(card.chips().front()->mapTo(&card, QPoint()), card.chips().front()->size());
    if (c.wide) {
      EXPECT_GE(chip.left(), donut.right() + 24) << "to the right";
    } else {
      EXPECT_GE(chip.top(), donut.bottom() + 16) << "below";
      EXPECT_NEAR(donut.center().x(), card.width() / 2, 20) << "centred";
    }
  }
}

TEST(SavingsCardTest, ANarrowCardInAColumnIsTallEnoughForEveryRowOfChips) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  auto* card = new SavingsCard(computeSummaryFigures(testing::mixedSummary(), true), new QWidget);
  layout->addWidget(card);
  // The stretch takes the spare height, so the card gets only what it asks for. Without it the
  // card could fill the column's 900 pixels and the height check would say nothing.
  layout->addStretch(1);
  column.resize(300, 900);
  column.show();
  // Wrapping the chips at the final width changes the height the card needs, which takes a further
  // layout pass.
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  ASSERT_FALSE(card->isWide());
  const Chip* last = card->chips().back();
  const QRect chip(last->mapTo(card, QPoint()), last->size());
  const QRect donut(card->donut()->mapTo(card, QPoint()), card->donut()->size());
  EXPECT_LE(chip.bottom(), card->height()) << "the wrapped chips are inside the card";
  EXPECT_GE(card->chips().front()->mapTo(card, QPoint()).y(), donut.bottom() + 16) << "and below the donut";
}

}  // namespace
}  // namespace tovrin::app
