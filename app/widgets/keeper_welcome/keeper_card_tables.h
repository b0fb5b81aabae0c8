// The fixed tables of the welcome scene's nine cards: what is wrong with each photo, each
// card's colour and jitter, where the stacked cards end up, and which cards are swept into
// the bin or stacked. Constant data; safe from any thread.
#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <array>
#include <optional>

namespace tovrin::app::keeper_scene {

inline constexpr int kCardCount = 9;
inline constexpr int kKeeperIndex = 4;

// What is wrong with one card's photo (same meanings as the fields of KeeperCard).
struct CardFlaw {
  double tilt = 0;
  double sunDx = 0;
  double sunDy = 0;
  double blur = 0;
  double dim = 0;
  double shift = 0;
};

// The flaw of card `index` (0..8); none for the keeper.
std::optional<CardFlaw> cardFlaw(int index);

// Colour and jitter of each card, by index.
struct CardLook {
  QRgb fill;
  double sunJitter;
  double peakLift;
};
const CardLook& cardLook(int index);

// The cards that fly into the bin, in sweep order.
inline constexpr std::array<int, 5> kSweptCards{6, 7, 8, 5, 2};

// Where a stacked card ends up, for j = 0..2 (cards 1, 0, 3).
struct StackTarget {
  int card;
  QPointF center;
  QSizeF size;
  double radius;
  double rotation;
  QRgb fill;
  double start;  // scene time its move begins
};
const StackTarget& stackTarget(int j);
inline constexpr int kStackedCount = 3;

}  // namespace tovrin::app::keeper_scene
