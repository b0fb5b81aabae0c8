/*
 * Sets up an empty widget that takes full width, no height and no mouse events.
 */
#include "widgets/keeper_welcome/scan_welcome_anchor.h"

namespace tovrin::app {

ScanWelcomeAnchor::ScanWelcomeAnchor(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace tovrin::app
