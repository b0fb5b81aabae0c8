// The threads of the application's own background work: file I/O, decoding, scaling.
//
// Not Qt's global pool: the raster engine splits a large fill (a scaled image, a tall
// gradient) over QThreadPool::globalInstance() and blocks the painting thread until every
// part is done, so long work queued there would hold up painting on the UI thread for as
// long as it runs. As many threads as the machine has cores; the application object waits
// for the work left in it when it goes, as it does for the global pool. Thread-safe.
#pragma once

class QThreadPool;

namespace tovrin::app {

QThreadPool& backgroundPool();

}  // namespace tovrin::app
