/*
 * Passes replay requests to whichever scene registered last, and passes hiding and landings back
 * through changed, which carries no values, so listeners reread the getters.
 */
#include "widgets/keeper_welcome/scan_welcome_controller.h"

#include <utility>

#include "services/onboarding/welcome_animation.h"

namespace tovrin::app {

ScanWelcomeController::ScanWelcomeController(bool autoplay, QObject* parent)
    : QObject(parent), autoplay_(autoplay), logoHidden_(autoplay) {}

bool ScanWelcomeController::autoplayFor(const WelcomeAnimation& state, bool animationsEnabled) {
  return state.loaded() && !state.firstScanDone() && animationsEnabled;
}

bool ScanWelcomeController::takeAutoplay() { return std::exchange(autoplay_, false); }

void ScanWelcomeController::replay() {
  if (replayOwner_ && replayHandler_) replayHandler_();
}

void ScanWelcomeController::setReplayHandler(QObject* owner, std::function<void()> handler) {
  replayOwner_ = owner;
  replayHandler_ = std::move(handler);
}

void ScanWelcomeController::clearReplayHandler(QObject* owner) {
  // A scene destroyed after its successor registered must not remove the successor's handler.
  if (replayOwner_ != owner) return;
  replayOwner_ = nullptr;
  replayHandler_ = nullptr;
}

void ScanWelcomeController::setLogoHidden(bool hidden) {
  if (logoHidden_ == hidden) return;
  logoHidden_ = hidden;
  emit changed();
}

void ScanWelcomeController::landed() {
  // Emits even if the logo was already shown, since the new count alone has to start the pop.
  logoHidden_ = false;
  ++landingCount_;
  emit changed();
}

}  // namespace tovrin::app
