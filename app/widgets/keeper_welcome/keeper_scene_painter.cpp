#include "widgets/keeper_welcome/keeper_scene_painter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

#include "widgets/keeper_welcome/keeper_cards_at.h"
#include "widgets/keeper_welcome/keeper_scene_parts.h"
#include "widgets/keeper_welcome/paint_layer.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app {
namespace {

using namespace keeper_scene;

constexpr double kCanvas = 100;
constexpr QRgb kBackdropTop = 0xFF5EC4C1;
constexpr QRgb kBackdropBottom = 0xFF2E9FA1;

}  // namespace

void KeeperScenePainter::paint(QPainter& painter, const QRectF& box) const {
  if (box.width() <= 0 || box.height() <= 0) return;
  const double s = std::min(box.width(), box.height()) / kCanvas;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.left() + (box.width() - kCanvas * s) / 2, box.top() + (box.height() - kCanvas * s) / 2);
  painter.scale(s, s);
  paintScene(painter);
  painter.restore();
}

// The backdrop shrinks from the whole canvas to the logo square while everything on it
// shrinks along, clipped to its rounded corners.
void KeeperScenePainter::paintScene(QPainter& painter) const {
  const double t = timeMs_;
  const double c = eIO(progress(t, 2550, 800));
  const QRectF backdrop(QPointF(27 * c, 18.8422 * c), QPointF(kCanvas - 27 * c, kCanvas - 35.1578 * c));
  QPainterPath rounded;
  rounded.addRoundedRect(backdrop, 10.35 * c, 10.35 * c);

  QLinearGradient gradient(backdrop.center().x(), backdrop.top(), backdrop.center().x(), backdrop.bottom());
  gradient.setColorAt(0, QColor::fromRgba(kBackdropTop));
  gradient.setColorAt(1, QColor::fromRgba(kBackdropBottom));
  painter.fillPath(rounded, gradient);

  // What stands on the backdrop is clipped to it; the backdrop's own edge is anti-aliased once.
  paintInLayer(painter, backdrop, {.clip = rounded}, [&](QPainter& scene) {
    scene.translate(27 * c, 18.8422 * c);
    scene.scale(1 - 0.54 * c, 1 - 0.54 * c);
    const auto cards = keeperCardsAt(t);
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) paintCard(scene, cards[i]);
    paintBin(scene, t);
    paintCard(scene, cards.back());
    paintSweep(scene, t);
  });
}

}  // namespace tovrin::app
