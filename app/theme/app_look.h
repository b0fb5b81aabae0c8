// Gives the application its look once, at start-up (also the test harness and the screenshot
// renderer): the Fusion style (the same on every desktop) with the theme's native controls
// (app_style.h), the shipped fonts with the body
// text style as the default font, and the current theme's palette, which from then on follows
// the theme (theme.h). Needs the QApplication; UI thread.
#pragma once

namespace tovrin::app {

void installAppLook();

}  // namespace tovrin::app
