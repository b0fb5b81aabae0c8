/*
 * Links the review screen to the commit flow. Both entry points hand over to free coroutines that
 * take a guarded screen pointer and shared pointers by value, so their frames own what they use
 * across an await. One pipeline is made with the hand-over and serves both the commit screen and
 * the clearing of pending deletes.
 */
#include "screens/commit/commit_hand_over.h"

#include "screens/commit/commit_visit.h"
#include "screens/commit/widget_commit_dialogs.h"
#include "screens/review/clear_pending_dialog.h"
#include "screens/review/review_screen.h"
#include "shell/mounted_guard.h"
#include "widgets/share_prompt_banner.h"

namespace tovrin::app {

namespace {

QCoro::Task<> openFor(QPointer<ReviewScreen> screen, CommitVisitServices visit) {
  if (!screen) co_return;
  QPointer<ReviewState> state(&screen->state());
  // The tidy offer's cadence is the review's from now on.
  auto cadenceChosen = [state](TidyReminderCadence cadence) {
    // The choice can arrive when the review is gone or no longer shown, and is then dropped.
    if (state && state->isShown()) state->applySettings(state->settings().copyWith({.tidyReminder = cadence}));
  };
  QCoro::Task<> visiting = openCommitScreen(screen, std::move(visit), std::move(cadenceChosen));
  co_await visiting;
}

// Takes the pending photos once, before asking: the number in the question and the photos cleared
// come from the same list. An empty list ends the task without a question.
QCoro::Task<> clearFor(QPointer<ReviewScreen> screen, std::shared_ptr<CommitPipeline> pipeline) {
  std::vector<bridge::PhotoDto> pending = pipeline->pendingDeletePhotos();
  if (pending.empty() || !screen) co_return;
  const MountedGuard mounted(screen);
  QCoro::Task<bool> asking = confirmClearPendingDeletes(screen, static_cast<std::int64_t>(pending.size()));
  const bool confirmed = co_await asking;
  if (!confirmed || !mounted) co_return;
  QCoro::Task<> clearing = pipeline->clearPendingDeletes(std::move(pending));
  co_await clearing;
}

}  // namespace

CommitHandOver::CommitHandOver(ReviewScreen& screen, std::shared_ptr<AfterCommitPrompts> prompts,
                               std::shared_ptr<CommitDialogs> dialogs)
    : screen_(&screen),
      dialogs_(dialogs ? std::move(dialogs)
                       : std::make_shared<WidgetCommitDialogs>(&screen, screen.services().settings())),
      prompts_(std::move(prompts)) {
  // Assigned here and not in the initialiser list, because pipeline_ is declared before dialogs_
  // and would be built while dialogs_ was still empty.
  pipeline_ =
      std::make_shared<CommitPipeline>(screen.state(), screen.services(), dialogs_, screen.services().clock().now());
}

CommitHandOver::~CommitHandOver() {
  if (!screen_) return;
  for (SharePromptBanner* banner : screen_->findChildren<SharePromptBanner*>()) {
    // Hiding takes effect at once, while the deletion waits for the event loop.
    banner->hide();
    banner->deleteLater();
  }
}

QCoro::Task<> CommitHandOver::openCommitScreen() {
  return openFor(screen_, CommitVisitServices{screen_->services(), pipeline_, dialogs_, prompts_});
}

QCoro::Task<> CommitHandOver::clearAllPendingDeletes() { return clearFor(screen_, pipeline_); }

std::function<std::unique_ptr<ReviewCommitFlow>(ReviewScreen&)> commitHandOverFor(
    std::shared_ptr<AfterCommitPrompts> prompts) {
  return [prompts = std::move(prompts)](ReviewScreen& screen) -> std::unique_ptr<ReviewCommitFlow> {
    return std::make_unique<CommitHandOver>(screen, prompts);
  };
}

}  // namespace tovrin::app
