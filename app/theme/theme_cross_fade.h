// The picture-over-picture transition of a theme change: each open window gets an overlay
// with a picture of its current look that fades out over the new look.
#pragma once

namespace tovrin::app {

// Covers every visible top-level window with a fading picture of how it looks now; does
// nothing while animations are off (MotionPreference). Call before the look changes.
void crossFadeOpenWindows(int durationMs);

}  // namespace tovrin::app
