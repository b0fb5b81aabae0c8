// The light haptic tick a gesture gives when it crosses a threshold. Desktop Linux has no
// haptic engine to ask, so this stand-in does nothing; callers keep their "once per gesture"
// bookkeeping so that a platform with one only fills this in. Any thread.
#pragma once

namespace tovrin::platform {

void lightHapticImpact();

}  // namespace tovrin::platform
