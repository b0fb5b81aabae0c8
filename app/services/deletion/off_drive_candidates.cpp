/*
 * Picks out the plain photos without a system Trash in one pass over the commit, giving the event
 * loop a turn between photos whenever the time slice is used up.
 */
#include "services/deletion/off_drive_candidates.h"

#include "utils/ui_time_slice.h"

namespace tovrin::app {

QCoro::Task<QList<bridge::PhotoDto>> offDriveCandidates(CommitServices& services,
                                                        const std::vector<bridge::PhotoDto>& photos) {
  QList<bridge::PhotoDto> candidates;
  UiTimeSlice slice;
  for (const bridge::PhotoDto& photo : photos) {
    if (slice.over()) {
      QCoro::Task<> turn = slice.nextSlice();
      co_await turn;
    }
    const QString path = QString::fromStdString(photo.path);
    const PhotoOrigin origin = services.originOf(path);
    const bool plain = origin == PhotoOrigin::file || origin == PhotoOrigin::androidFolder;
    // The origin is tested first, so library copies never cost the blocking volume query.
    if (plain && !services.goesToSystemTrash(path)) candidates.append(photo);
  }
  co_return candidates;
}

}  // namespace tovrin::app
