// The window sizes at which screens change their layout, in pixels.
#pragma once

namespace tovrin::app {

inline constexpr int kBreakpointCompactWidth = 480;
inline constexpr int kBreakpointMediumWidth = 600;
inline constexpr int kBreakpointWideWidth = 720;
inline constexpr int kBreakpointExpandedWidth = 900;
// Below this height the review shows its compact header.
inline constexpr int kBreakpointShortHeight = 500;

}  // namespace tovrin::app
