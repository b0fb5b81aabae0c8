// After a big clean-up, now and then, a banner at the top of the calling screen asks the user
// to share the application: never for the first big clean-up, at most three times, at least
// 60 days apart (SharePromptPolicy). Its buttons: "Don’t ask again" (hides it and ends it for
// good), "Later" (hides it; nothing stored) and "Share Tovrin" (the share sheet at the button,
// then hidden and ended for good). The counters live in the preferences
// ("share_prompt_big_cleanups", "share_prompt_shows", "share_prompt_last_shown_ms",
// "share_prompt_done"); a showing is counted before the banner goes up.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <cstdint>

#include "services/app_services.h"

namespace tovrin::app {

// Counts a big clean-up of `count` photos and `bytes` (nothing smaller is counted) and shows
// the banner over `screen` when the policy says so; true when it was put up. Stops quietly
// after what it stored once `screen` is gone.
QCoro::Task<bool> maybeShowSharePrompt(QWidget* screen, AppServices& services, int64_t bytes, int64_t count);

}  // namespace tovrin::app
