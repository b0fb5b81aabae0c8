// The entry of the user interface. The host's main window runs it once, last in its set-up,
// when every host channel is installed; it fills `content`, the window's content area, and
// brings the user interface up.
#pragma once

class QWidget;

namespace tovrin::app {

// Starts the user interface in `content`, which outlives it. Returns at once; the start-up
// goes on in the event loop. Runs on the UI thread.
void startApp(QWidget& content);

}  // namespace tovrin::app
