/*
 * Holds the scene's constants as lookups by card index or stack position. The flaws come back as
 * values, while looks and stack targets are references to static tables built on first use, so
 * they stay valid after the call.
 */
#include "widgets/keeper_welcome/keeper_card_tables.h"

namespace tovrin::app::keeper_scene {

std::optional<CardFlaw> cardFlaw(int index) {
  switch (index) {
    case 0:
      return CardFlaw{.tilt = 7};
    case 1:
      return CardFlaw{.sunDx = 0.3, .sunDy = -0.2};
    case 2:
      return CardFlaw{.blur = 0.95};
    case 3:
      return CardFlaw{.dim = 0.42};
    case 5:
      return CardFlaw{.blur = 0.45, .dim = 0.15};
    case 6:
      return CardFlaw{.tilt = -6, .dim = 0.12};
    case 7:
      return CardFlaw{.blur = 0.95};
    case 8:
      return CardFlaw{.shift = 0.16};
    default:
      // Reached for the keeper, index 4, and for any index outside 0 to 8.
      return std::nullopt;
  }
}

const CardLook& cardLook(int index) {
  static const std::array<CardLook, kCardCount> kLooks{{
      {0xFF16616A, 0, 0},
      {0xFF185F69, 0.04, 0.03},
      {0xFF15646C, -0.03, -0.02},
      {0xFF176269, 0.02, 0.04},
      {0xFF16616A, 0, 0},
      {0xFF145E67, -0.04, 0.02},
      {0xFF18636B, 0.05, -0.03},
      {0xFF155F68, -0.02, 0.05},
      {0xFF17646D, 0.03, 0.01},
  }};
  // The rows stand in card index order; at() throws std::out_of_range for an index outside 0 to 8.
  return kLooks.at(index);
}

const StackTarget& stackTarget(int j) {
  // The start times run 1950 + (2 - j) x 130: the lowest card moves first.
  static const std::array<StackTarget, kStackedCount> kTargets{{
      {1, {28, 19}, {17, 22.1}, 2.72, -4, 0xFF16616A, 2210},
      {0, {28, 41}, {15, 19.5}, 2.4, -12, 0xFF56969A, 2080},
      {3, {29, 59}, {12, 15.6}, 1.92, -22, 0xFF8DC5C5, 1950},
  }};
  // Here the argument is the stack position 0 to 2, not a card index; the card is named in the
  // row's first field.
  return kTargets.at(j);
}

}  // namespace tovrin::app::keeper_scene
