// Icon pixmaps for the painted photo views, made once per name, size and colour and reused
// (a view repaints many cards with the same few icons). UI thread only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QStringView>

namespace tovrin::app {

QPixmap cardIcon(QStringView name, int pixelSize, const QColor& colour);

}  // namespace tovrin::app
