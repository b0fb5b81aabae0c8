// The nine cards of the welcome scene at one scene time: a pure function of the time, so
// any frame can be painted without knowing the frames before it.
#pragma once

#include <array>

#include "widgets/keeper_welcome/keeper_card.h"

namespace tovrin::app {

// The cards at scene time `t` (milliseconds, 0..3700; times outside hold the nearest end):
// cards 0 to 3 and 5 to 8 in index order, then the keeper (card 4) last, so that painting
// in order puts the keeper on top. Safe from any thread.
std::array<KeeperCard, 9> keeperCardsAt(double t);

}  // namespace tovrin::app
