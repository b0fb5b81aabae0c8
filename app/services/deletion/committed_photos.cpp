/*
 * Signals only real changes of the id set, and only after the set has changed, so directly
 * connected slots see the new state.
 */
#include "services/deletion/committed_photos.h"

namespace tovrin::app {

void CommittedPhotos::add(std::int64_t photoId) {
  if (ids_.contains(photoId)) return;
  ids_.insert(photoId);
  emit committed(photoId);
}

void CommittedPhotos::bringBack(std::int64_t photoId, bool pendingDelete) {
  if (ids_.remove(photoId)) emit broughtBack(photoId, pendingDelete);
}

}  // namespace tovrin::app
