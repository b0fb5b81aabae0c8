// The pieces the welcome scene is painted from, each on the 100 x 100 scene canvas in the
// painter's current coordinates. Used by KeeperScenePainter; they change no painter state
// they do not restore.
#pragma once

#include <QPainter>

#include "widgets/keeper_welcome/keeper_card.h"

namespace tovrin::app::keeper_scene {

// One photo card: body, outline, the picture (sun, mountains, sparkles, veil) inside it with
// the card's flaws, and the highlight ring. Nothing for a card of opacity 0.001 or less.
void paintCard(QPainter& painter, const KeeperCard& card);

// The trash bin at scene time `t`: rises from below from 1150 ms, its lid opening from 1330.
void paintBin(QPainter& painter, double t);

// The light sweep across the scene between 520 and 1000 ms.
void paintSweep(QPainter& painter, double t);

}  // namespace tovrin::app::keeper_scene
