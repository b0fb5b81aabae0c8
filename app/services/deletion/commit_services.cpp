/*
 * Runs a batch of trash moves one after another through the virtual single-photo move and turns
 * the first exception into that photo's outcome.
 */
#include "services/deletion/commit_services.h"

namespace tovrin::app {

QCoro::Task<std::vector<TrashedPhotoOutcome>> CommitServices::deletePhotosAndTrash(
    std::vector<bridge::PhotoDto> photos) {
  std::vector<TrashedPhotoOutcome> outcomes;
  outcomes.reserve(photos.size());
  for (bridge::PhotoDto& photo : photos) {
    std::exception_ptr failure;
    try {
      QCoro::Task<TrashedPhoto> trashing = deletePhotoAndTrash(std::move(photo));
      TrashedPhoto trashed = co_await trashing;
      outcomes.push_back({std::move(trashed), nullptr});
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      outcomes.push_back({std::nullopt, failure});
      // Photos after the failed one get no outcome: if the second of three fails, the caller
      // receives two outcomes.
      break;
    }
  }
  co_return outcomes;
}

}  // namespace tovrin::app
