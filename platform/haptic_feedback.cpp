/*
 * An empty body: a call returns at once, without effect.
 */
#include "platform/haptic_feedback.h"

namespace tovrin::platform {

void lightHapticImpact() {}

}  // namespace tovrin::platform
