// The welcome scene's cards as a function of time: the start and end states, the moments in
// between that the painting relies on, and the easing helpers they are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "widgets/keeper_welcome/keeper_card_tables.h"
#include "widgets/keeper_welcome/keeper_cards_at.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app {
namespace {

using namespace keeper_scene;

// Checks the card list computed for a given time in milliseconds, without painting anything. Cards
// are looked up by their index field, not by their place in the list, because the list order
// differs from the index order. The easing helpers are tested first on known points; the later
// tests then sample the start, the end and moments in between, where the expected values follow
// from those curves. Exact comparisons are used where a value must be fully settled, and small
// tolerances where it comes out of a blend.
KeeperCard cardWithIndex(double t, int index) {
  const auto cards = keeperCardsAt(t);
  const auto found =
      std::find_if(cards.begin(), cards.end(), [index](const KeeperCard& c) { return c.index == index; });
  EXPECT_NE(found, cards.end()) << "card " << index;
  return *found;
}

TEST(KeeperSceneEasing, CurvesMeetTheirEndsAndKnownPoints) {
  struct Case {
    const char* name;
    double actual;
    double expected;
  };
  // Worked values: progress is (225 - 200) / 50 = 0.5; eOut(0.5) is 1 - 0.5^3 = 0.875; eIO(0.25)
  // is 4 * 0.25^3 = 0.0625, mirrored at 0.75 to 0.9375; eBack(0.7) is 1 - 0.0729 + 0.1531, about
  // 1.08. The curve's mid point weighs its points 1/4, 1/2, 1/4, so x is 5 + 5 = 10.
  const std::vector<Case> cases{
      {"progress before its start", progress(100, 200, 50), 0},
      {"progress half way", progress(225, 200, 50), 0.5},
      {"progress after its end", progress(900, 200, 50), 1},
      {"eOut at 0", eOut(0), 0},
      {"eOut at 0.5", eOut(0.5), 0.875},
      {"eOut at 1", eOut(1), 1},
      {"eIO at 0.25", eIO(0.25), 0.0625},
      {"eIO at 0.5", eIO(0.5), 0.5},
      {"eIO at 0.75", eIO(0.75), 0.9375},
      {"eIO at 1", eIO(1), 1},
      {"eBack at 0", eBack(0), 0},
      {"eBack overshoots past 1 before the end", eBack(0.7), 1 + 2.70158 * -0.027 + 1.70158 * 0.09},
      {"eBack at 1", eBack(1), 1},
      {"lerp", lerp(2, 10, 0.25), 4},
      {"quadratic curve mid point, x", quadraticAt({0, 0}, {10, 20}, {20, 0}, 0.5).x(), 10},
      {"quadratic curve mid point, y", quadraticAt({0, 0}, {10, 20}, {20, 0}, 0.5).y(), 10},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-12) << c.name;
  EXPECT_GT(eBack(0.7), 1) << "the pop-in overshoots";
}

TEST(KeeperCardsAt, StartsWithNineInvisibleCardsKeeperLast) {
  const auto cards = keeperCardsAt(0);
  std::vector<int> order;
  for (const KeeperCard& card : cards) {
    order.push_back(card.index);
    EXPECT_EQ(card.opacity, 0) << "card " << card.index;
  }
  // Card 4, the keeper, is taken out of the sequence and put behind card 8, so code that uses a
  // list position as a card index would pick the wrong card.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 4}));
  const KeeperCard corner = cardWithIndex(0, 8);
  EXPECT_EQ(corner.centerX, 76);
  EXPECT_EQ(corner.centerY, 81.5);
  EXPECT_EQ(corner.fill, 0xFF17646Du);
}

TEST(KeeperCardsAt, EndsWithTheKeeperBigAndDarkTheSweptGoneTheStackedInPlace) {
  const KeeperCard keeper = cardWithIndex(3700, 4);
  EXPECT_EQ(keeper.centerX, 68);
  EXPECT_EQ(keeper.centerY, 40);
  EXPECT_EQ(keeper.width, 44);
  EXPECT_EQ(keeper.height, 60);
  EXPECT_EQ(keeper.fill, 0xFF0E2E3Cu);
  EXPECT_EQ(keeper.ring, 0);
  EXPECT_EQ(keeper.opacity, 1);
  for (const int index : kSweptCards) EXPECT_EQ(cardWithIndex(3700, index).opacity, 0) << "swept card " << index;

  // j counts the stack targets and is not a card index; the card that belongs to a target is read
  // from target.card.
  for (int j = 0; j < kStackedCount; ++j) {
    const StackTarget& target = stackTarget(j);
    const KeeperCard card = cardWithIndex(3700, target.card);
    SCOPED_TRACE(::testing::Message() << "stacked card " << target.card);
    // The placement may carry rounding from the blend, so it is compared as nearly equal doubles.
    // The distortions further down must have reached exactly 0.
    EXPECT_DOUBLE_EQ(card.centerX, target.center.x());
    EXPECT_DOUBLE_EQ(card.centerY, target.center.y());
    EXPECT_DOUBLE_EQ(card.width, target.size.width());
    EXPECT_DOUBLE_EQ(card.height, target.size.height());
    EXPECT_DOUBLE_EQ(card.radius, target.radius);
    EXPECT_DOUBLE_EQ(card.rotation, target.rotation);
    EXPECT_EQ(card.fill, target.fill);
    EXPECT_EQ(card.opacity, 1);
    EXPECT_EQ(card.tilt, 0);
    EXPECT_EQ(card.dim, 0);
    EXPECT_EQ(card.shift, 0);
    EXPECT_EQ(card.sunDx, 0);
    EXPECT_EQ(card.sunDy, 0);
    EXPECT_EQ(card.blur, 0);
    EXPECT_EQ(card.sunJitter, 0);
    EXPECT_EQ(card.peakLift, 0);
  }
}

TEST(KeeperCardsAt, MomentsInBetween) {
  struct Case {
    const char* name;
    double t;
    int index;
    // A pointer to member lets one table check a different field in each row.
    double KeeperCard::*field;
    double expected;
  };
  // The flight of card 6 runs from 1250 for 520 ms, so it ends at 1770. Its fade covers the last
  // 28 %, from 0.72 on: at 0.86 half of that is over, which leaves 0.78 * 0.5 = 0.39. The half-way
  // rows follow the same idea: the veil goes from 0.42 to 0.21, and the keeper's width of 33 lies
  // between 22 and its final 44.
  const std::vector<Case> cases{
      {"a corner card pops in first", 110, 0, &KeeperCard::opacity, 0.5},
      {"the far corner waits 320 ms", 320, 8, &KeeperCard::opacity, 0},
      {"the keeper's ring is full after its fade-in", 1100, 4, &KeeperCard::ring, 1},
      {"the keeper's sun is gone by 1180", 1180, 4, &KeeperCard::sun, 0},
      {"the others dim to 78 %", 1300, 1, &KeeperCard::opacity, 0.78},
      {"a blurred card keeps its full blur while its flaw is strong", 1300, 2, &KeeperCard::blur, 0.95},
      {"a dark card's veil", 1000, 3, &KeeperCard::dim, 0.42},
      {"the first swept card spins the negative way", 1770, 6, &KeeperCard::rotation, -40},
      {"the second swept card spins the positive way", 1880, 7, &KeeperCard::rotation, 54},
      {"a swept card fades in the last 28 % of its flight", 1250 + 0.86 * 520, 6, &KeeperCard::opacity, 0.78 * 0.5},
      {"a half-stacked card has half its tilt", 2080 + 375, 0, &KeeperCard::tilt, 3.5},
      {"a half-stacked dark card keeps half its veil", 1950 + 375, 3, &KeeperCard::dim, 0.21},
      {"the keeper is half grown at 2225", 2225, 4, &KeeperCard::width, 33},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(cardWithIndex(c.t, c.index).*c.field, c.expected, 1e-9) << c.name;
  }
}

TEST(KeeperCardsAt, SweptCardsEndAtTheBinMouthAndStackedCardsHalfBlendTheirColour) {
  for (const int index : kSweptCards) {
    // By 2400 both flights are over, so the swept cards share one point and one scale.
    const KeeperCard card = cardWithIndex(2400, index);
    EXPECT_NEAR(card.centerX, 29, 1e-9) << "card " << index;
    EXPECT_NEAR(card.centerY, 78, 1e-9) << "card " << index;
    EXPECT_NEAR(card.scale, 0.32, 1e-9) << "card " << index;
  }
  // Card 0 half way to 0xFF56969A from 0xFF16616A.
  EXPECT_EQ(cardWithIndex(2080 + 375, 0).fill, 0xFF367C82u);
}

}  // namespace
}  // namespace tovrin::app
