/*
 * Counts big clean-ups and, when the policy agrees, puts up a banner asking the user to share the
 * application. maybeShowSharePrompt raises the count, asks SharePromptPolicy with the counters
 * read in that same batch, stores the showing and only then builds the banner. The buttons are
 * pressed long after that coroutine has ended, so what they store runs in detached tasks. Between
 * calls the only state is the four preference keys.
 */
#include "widgets/share_prompt.h"

#include <QPointer>
#include <optional>

#include "packages/ui_kit/kit_button.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "shell/mounted_guard.h"
#include "utils/detached_task.h"
#include "widgets/prompt_policies.h"
#include "widgets/share_prompt_banner.h"

namespace tovrin::app {

namespace {

const QString kBigCleanupsKey = QStringLiteral("share_prompt_big_cleanups");
const QString kShowsKey = QStringLiteral("share_prompt_shows");
const QString kLastShownKey = QStringLiteral("share_prompt_last_shown_ms");
const QString kDoneKey = QStringLiteral("share_prompt_done");

struct ShareCounters {
  int64_t bigCleanups = 0;
  int64_t shows = 0;
  std::optional<int64_t> lastShownMs;
  bool done = false;
};

// Counts one more big clean-up and answers the counters as they then stand.
QCoro::Task<ShareCounters> countBigCleanup() {
  return Preferences::batch([](PreferencesStore& store) {
    ShareCounters counters;
    // A key not yet stored reads as 0, so the first big clean-up gives 1.
    counters.bigCleanups = store.value(kBigCleanupsKey).toLongLong() + 1;
    store.setValue(kBigCleanupsKey, QVariant::fromValue<qint64>(counters.bigCleanups));
    counters.shows = store.value(kShowsKey).toLongLong();
    // The contains check keeps "never shown" apart from a time: without it a missing key would
    // read as 0, a showing in 1970.
    if (store.contains(kLastShownKey)) counters.lastShownMs = store.value(kLastShownKey).toLongLong();
    counters.done = store.value(kDoneKey).toBool();
    return counters;
  });
}

// `shows` is the new total, not a step: with 2 stored, the caller passes 3.
QCoro::Task<> countShowing(int64_t shows, int64_t nowMs) {
  return Preferences::batch([shows, nowMs](PreferencesStore& store) {
    store.setValue(kShowsKey, QVariant::fromValue<qint64>(shows));
    store.setValue(kLastShownKey, QVariant::fromValue<qint64>(nowMs));
  });
}

QCoro::Task<> markDone() {
  return Preferences::batch([](PreferencesStore& store) { store.setValue(kDoneKey, true); });
}

// "Share Tovrin": the share sheet at the button, then the banner goes and the prompt ends.
QCoro::Task<> shareFromBanner(QPointer<SharePromptBanner> banner, Recommending& recommending) {
  auto sharing = recommending.shareApp(banner->shareButton());
  co_await sharing;
  // The banner may have gone with its screen while the share sheet was up; the QPointer is then
  // null, and the prompt is still marked as done.
  if (banner) banner->deleteLater();
  auto marking = markDone();
  co_await marking;
}

}  // namespace

QCoro::Task<bool> maybeShowSharePrompt(QWidget* screen, AppServices& services, int64_t bytes, int64_t count) {
  if (!SharePromptPolicy::isBigCleanup(bytes, count)) co_return false;
  // Made before the first co_await, so that it can tell afterwards whether the screen went during
  // a suspension.
  const MountedGuard mounted(screen);
  // Read once, so the moment the policy judges is the moment stored as the last showing.
  const int64_t nowMs = services.clock().now().toMSecsSinceEpoch();
  auto counting = countBigCleanup();
  const ShareCounters counters = co_await counting;
  if (!SharePromptPolicy::shouldShow(counters.bigCleanups, counters.done, counters.lastShownMs, nowMs,
                                     counters.shows)) {
    co_return false;
  }
  // With the screen gone here, the clean-up stays counted but no showing is.
  if (!mounted) co_return false;
  auto showing = countShowing(counters.shows + 1, nowMs);
  co_await showing;
  if (!mounted) co_return true;

  QPointer<SharePromptBanner> banner = new SharePromptBanner(count, screen);
  Recommending& recommending = services.recommending();
  // The banner is the context of the three connections, so they end with it. It goes through
  // deleteLater because the slot runs inside a signal of the banner itself, which must not be
  // destroyed before that emission returns.
  QObject::connect(banner, &SharePromptBanner::neverPressed, banner, [banner] {
    banner->deleteLater();
    detach(markDone());
  });
  QObject::connect(banner, &SharePromptBanner::laterPressed, banner, [banner] { banner->deleteLater(); });
  // `recommending` is captured by reference, so the service has to outlive the banner and a
  // sharing under way.
  QObject::connect(banner, &SharePromptBanner::sharePressed, banner,
                   [banner, &recommending] { detach(shareFromBanner(banner, recommending)); });
  co_return true;
}

}  // namespace tovrin::app
