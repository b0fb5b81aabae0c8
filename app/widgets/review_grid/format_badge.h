// The format badge: a fully rounded pill of black at alpha 140 with a label ("JPG",
// "3 identical") in white bold, 10.5 px when compact, 12 px otherwise (the compact pill is
// also tighter). Painted by the views that show it. UI thread (fonts).
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tovrin::app {

QFont formatBadgeFont(bool compact);
qreal formatBadgeWidth(const QString& label, bool compact);
qreal formatBadgeHeight(bool compact);
// Paints the pill filling `rect` with `label` centred.
void paintFormatBadge(QPainter& painter, const QRectF& rect, const QString& label, bool compact);

}  // namespace tovrin::app
