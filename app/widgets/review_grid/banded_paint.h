// Paints a tall area a band of rows at a time, so that the raster engine never hands one fill
// to its worker threads.
//
// Qt's raster engine splits any single fill of 96 spans or more (about one span per device
// row) across QThreadPool::globalInstance() and blocks the calling thread until every part is
// done. On the UI thread each such fill is a wait on other threads being scheduled: while
// scrolling on a busy machine (the thumbnail decodes compete for the same cores) those waits,
// not the painting itself, made single frames take 15 to 45 ms. A fill clipped to fewer rows
// is done on the calling thread. Clipping on whole device rows leaves every pixel as one
// unclipped call paints it. UI thread (it paints).
#pragma once

#include <QRectF>
#include <functional>

class QPainter;

namespace tovrin::app {

// Device rows in one band: a row of an antialiased shape at a fractional place is several spans
// (partly covered pixels at each side); the cards' thumbnails reached 96 in bands of 31 rows,
// and none in bands of 23 (four spans a row at most).
inline constexpr int kPaintBandRows = 23;

// Calls `paint` once for each band of at most kPaintBandRows device rows that `area` (in the
// painter's coordinates) covers within what can show (the paint event's region and the
// painter's clip), with the painter's clip narrowed to that band; the painter's state is
// restored after each call. Calls it once, unclipped, when the painter is rotated or sheared or
// when that part is short enough, and not at all when none of `area` can show.
void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint);

}  // namespace tovrin::app
