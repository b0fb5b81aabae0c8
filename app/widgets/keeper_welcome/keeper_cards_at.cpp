/*
 * Computes every card afresh from the scene time. Each card starts from its grid place and pop-in,
 * then takes one of three paths: the keeper grows, swept cards fly into the bin, stacked cards
 * move beside the keeper. The later steps multiply or blend what the start step set, so that step
 * must run first. Flaws are applied last, at full strength for swept cards and fading with the
 * move for stacked ones.
 */
#include "widgets/keeper_welcome/keeper_cards_at.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "widgets/keeper_welcome/keeper_card_tables.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app {
namespace {

using namespace keeper_scene;

constexpr QRgb kKeeperDarkFill = 0xFF0E2E3C;
// Midway along the bin's rim, which spans x 14 to 44, and a little below it, so that cards end
// behind the bin's front, which is painted after them.
constexpr QPointF kBinMouth{29, 78};

QRgb blendColour(QRgb from, QRgb to, double x) {
  // Rounds to the nearest step and clamps, so a blend factor outside 0 to 1 cannot overflow a
  // channel.
  const auto channel = [x](int a, int b) { return std::clamp(static_cast<int>(std::lround(lerp(a, b, x))), 0, 255); };
  return qRgba(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)),
               channel(qAlpha(from), qAlpha(to)));
}

// Grid position, table look, and the diagonal pop-in every card shares.
KeeperCard startCard(int index, double t) {
  // Index 5 gives column 2 and row 1: centre (76, 50) and a pop-in delay of 3 x 80 = 240 ms. Cards
  // on the same diagonal share a delay.
  const int col = index % 3;
  const int row = index / 3;
  KeeperCard card;
  card.index = index;
  card.centerX = 24 + 26 * col;
  card.centerY = 18.5 + 31.5 * row;
  const CardLook& look = cardLook(index);
  card.fill = look.fill;
  card.sunJitter = look.sunJitter;
  card.peakLift = look.peakLift;
  const double delay = (row + col) * 80;
  card.scale = 0.82 + 0.18 * eBack(progress(t, delay, 340));
  card.opacity = progress(t, delay, 220);
  return card;
}

// The centre card: pulses, gets its ring and sparkles, then grows to the right and darkens.
void animateKeeper(KeeperCard& card, double t) {
  // A half sine wave: the scale swells by up to 7 % and is back where it was at 1350 ms.
  card.scale *= 1 + 0.07 * std::sin(std::numbers::pi * progress(t, 950, 400));
  card.ring = progress(t, 950, 150) * (1 - progress(t, 2350, 400));
  // The sun shrinks to nothing by 1180 ms, while the sparkles that replace it start to grow at
  // 1080.
  card.sun = std::pow(1 - progress(t, 1000, 180), 3);
  card.spark = eBack(progress(t, 1080, 280));
  const double q = eIO(progress(t, 1700, 1050));
  // The starting values equal the keeper's grid centre (50, 50) and default size, so nothing jumps
  // when the growth begins at 1700 ms.
  card.centerX = lerp(50, 68, q);
  card.centerY = lerp(50, 40, q);
  card.width = 22 + 22 * q;
  card.height = 27.5 + 32.5 * q;
  card.radius = 2.6 + 3.12 * q;
  card.border = 1.2 + 1.3 * q;
  card.morph = q;
  card.fill = blendColour(card.fill, kKeeperDarkFill, q);
  card.sunJitter *= 1 - q;
  card.peakLift *= 1 - q;
}

// Card k of the sweep order flies along a curve into the bin's mouth, shrinking and spinning.
void animateSwept(KeeperCard& card, int k, double t, double othersOpacity) {
  card.opacity *= othersOpacity;
  // Each card sets off 110 ms after the one before: k = 2 flies from 1470 to 1990 ms.
  const double u0 = progress(t, 1250 + 110 * k, 520);
  if (u0 <= 0) return;
  const double u = eIO(u0);
  const QPointF from(card.centerX, card.centerY);
  // The control point lies 22 units above the higher end, so the path arcs up before it drops. For
  // card 6, from (24, 81.5), it is (26.5, 56).
  const QPointF control((from.x() + kBinMouth.x()) / 2, std::min(from.y(), kBinMouth.y()) - 22);
  const QPointF at = quadraticAt(from, control, kBinMouth, u);
  card.centerX = at.x();
  card.centerY = at.y();
  card.scale *= 1 - 0.68 * u;
  // Odd k spins clockwise and even k the other way: k = 0 ends at -40 degrees, k = 1 at 54.
  card.rotation = (40 + 14 * k) * u * (k % 2 == 1 ? 1 : -1);
  // Fades over the last 28 % of the flight, by raw rather than eased progress: at u0 = 0.86 half
  // the opacity is left, at 1 none.
  if (u0 >= 0.72) card.opacity *= std::max(0.0, 1 - (u0 - 0.72) / 0.28);
}

// Stacked card j moves beside the keeper, takes its target size and colour; returns how far
// its move has come (its flaw fades by as much).
double animateStacked(KeeperCard& card, const StackTarget& target, double t, double othersOpacity) {
  const double w = eIO(progress(t, target.start, 750));
  // Undoes the dimming of the other cards as the move goes on, so a stacked card arrives at full
  // opacity.
  card.opacity *= lerp(othersOpacity, 1, w);
  const QPointF from(card.centerX, card.centerY);
  const QPointF control((from.x() + target.center.x()) / 2 + 5, std::min(from.y(), target.center.y()) - 8);
  const QPointF at = quadraticAt(from, control, target.center, w);
  card.centerX = at.x();
  card.centerY = at.y();
  card.width = lerp(card.width, target.size.width(), w);
  card.height = lerp(card.height, target.size.height(), w);
  card.radius = lerp(card.radius, target.radius, w);
  card.rotation = lerp(card.rotation, target.rotation, w);
  card.fill = blendColour(card.fill, target.fill, w);
  card.sunJitter *= 1 - w;
  card.peakLift *= 1 - w;
  return w;
}

void applyFlaw(KeeperCard& card, double strength) {
  const std::optional<CardFlaw> flaw = cardFlaw(card.index);
  if (!flaw) return;
  card.tilt = flaw->tilt * strength;
  card.dim = flaw->dim * strength;
  card.shift = flaw->shift * strength;
  card.sunDx = flaw->sunDx * strength;
  card.sunDy = flaw->sunDy * strength;
  // Blur is switched, not scaled: whole above half strength, none at or below it.
  card.blur = strength > 0.5 ? flaw->blur : 0;
}

KeeperCard cardAt(int index, double t) {
  KeeperCard card = startCard(index, t);
  // Dims the cards around the keeper from 1 to 0.78 between 1000 and 1300 ms; the keeper's branch
  // ignores it.
  const double othersOpacity = 1 - 0.22 * progress(t, 1000, 300);
  if (index == kKeeperIndex) {
    animateKeeper(card, t);
    return card;
  }
  const auto swept = std::find(kSweptCards.begin(), kSweptCards.end(), index);
  if (swept != kSweptCards.end()) {
    // The place in the sweep order, not the card index, sets delay and spin: card 8 is k = 2.
    animateSwept(card, static_cast<int>(swept - kSweptCards.begin()), t, othersOpacity);
    applyFlaw(card, 1);
    return card;
  }
  for (int j = 0; j < kStackedCount; ++j) {
    if (stackTarget(j).card != index) continue;
    const double moved = animateStacked(card, stackTarget(j), t, othersOpacity);
    applyFlaw(card, 1 - moved);
  }
  return card;
}

}  // namespace

std::array<KeeperCard, 9> keeperCardsAt(double t) {
  std::array<KeeperCard, 9> cards;
  int slot = 0;
  for (int index = 0; index < kCardCount; ++index) {
    // Skipping the keeper closes the gap, so card 5 lands in slot 4 and slot 8 is left for the
    // keeper.
    if (index != kKeeperIndex) cards[slot++] = cardAt(index, t);
  }
  cards[slot] = cardAt(kKeeperIndex, t);
  return cards;
}

}  // namespace tovrin::app
