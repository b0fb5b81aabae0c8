/*
 * Builds the snackbar that follows a commit and ties its undo to the end of the batch.
 * showCommitSnackbar waits for the snackbar to close; if it closed through its action, it also
 * waits for the detached runUndo, and only then finalizes the batch. The action callback and the
 * waiting coroutine share one UndoRun, so either may reach it first. The batch is shared too:
 * entries that undo marks as restored are seen by all holders.
 */
#include "screens/commit/commit_snackbar.h"

#include "services/usage/usage_counter.h"
#include "shell/pending_result.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "utils/product_name.h"

namespace tovrin::app {

namespace {

// The undo of one snackbar, awaited by its finalize.
struct UndoRun {
  // Stays true once set, so a coroutine that awaits after the undo has ended goes on without
  // suspending.
  bool finished = false;
  std::vector<std::coroutine_handle<>> waiting;

  void finish() {
    finished = true;
    // The list is emptied before anyone resumes, so a resumed coroutine cannot disturb the loop by
    // touching it. The waiters run inside this call.
    for (const std::coroutine_handle<> handle : std::exchange(waiting, {})) handle.resume();
  }
  struct Finished {
    UndoRun& run;
    bool await_ready() const noexcept { return run.finished; }
    void await_suspend(std::coroutine_handle<> handle) { run.waiting.push_back(handle); }
    void await_resume() const noexcept {}
  };
};

QCoro::Task<> runUndo(std::shared_ptr<UndoRun> run, CommittedBatch entries, std::shared_ptr<CommitActions> actions,
                      std::function<void(std::vector<bridge::PhotoDto>)> restored) {
  // Remembers which entries were already restored, since undo changes the shared entries in place.
  // With flags (true, false) before and (true, true) after, only the second photo is handed to the
  // callback.
  QList<bool> before;
  for (const CommittedDelete& entry : *entries) before.append(entry.restored);
  try {
    QCoro::Task<> undoing = actions->undo(entries);
    co_await undoing;
    std::vector<bridge::PhotoDto> back;
    for (qsizetype i = 0; i < entries->size(); ++i) {
      if (entries->at(i).restored && !before.value(i)) back.push_back(entries->at(i).photo);
    }
    restored(std::move(back));
  } catch (...) {
    // A failed undo must release the waiter as well, or showCommitSnackbar would stay suspended
    // and the batch would never be finalized.
    run->finish();
    throw;
  }
  run->finish();
}

}  // namespace

QString commitSnackbarText(const QList<CommittedDelete>& entries) {
  QHash<DeleteKind, qint64> counts;
  for (const CommittedDelete& entry : entries) ++counts[entry.kind];
  const auto texts = currentLocalizations().catalogue();
  QStringList sentences;
  const auto add = [&](DeleteKind kind, const std::string& text) {
    if (counts.value(kind) > 0) sentences.append(catalogueText(text));
  };
  add(DeleteKind::appleLibrary, texts->commitSnackbarRecentlyDeleted(counts.value(DeleteKind::appleLibrary)));
  add(DeleteKind::androidLibrary, texts->commitSnackbarPhoneTrash(counts.value(DeleteKind::androidLibrary)));
  add(DeleteKind::systemTrash, texts->commitSnackbarSystemTrash(counts.value(DeleteKind::systemTrash)));
  add(DeleteKind::tovrinTrash, texts->commitSnackbarAppTrash(counts.value(DeleteKind::tovrinTrash), kProductName));
  add(DeleteKind::permanent, texts->commitSnackbarPermanentlyDeleted(counts.value(DeleteKind::permanent)));
  return sentences.join(QLatin1Char(' '));
}

bool canUndo(const QList<CommittedDelete>& entries) {
  // One restorable entry is enough: a batch with one systemTrash and one permanent entry still
  // offers Undo.
  return std::any_of(entries.cbegin(), entries.cend(), [](const CommittedDelete& entry) {
    return entry.kind != DeleteKind::appleLibrary && entry.kind != DeleteKind::permanent;
  });
}

QCoro::Task<> showCommitSnackbar(QWidget* page, CommittedBatch entries, std::shared_ptr<CommitActions> actions,
                                 UsageStatistics& usage, std::function<void(std::vector<bridge::PhotoDto>)> restored) {
  auto run = std::make_shared<UndoRun>();
  SnackbarRequest request;
  request.text = commitSnackbarText(*entries);
  request.duration = kCommitSnackbarDuration;
  request.objectName = QStringLiteral("commit.snackbar");
  request.showAtOnce = true;
  if (canUndo(*entries)) {
    request.actionLabel = catalogueText(currentLocalizations().catalogue()->commonUndo());
    // Holds the run, batch and actions by shared pointer, so they live as long as the callback;
    // usage is only a reference.
    request.onAction = [run, entries, actions, &usage, restored] {
      usage.count(usage::UsageCounter::undo);
      detach(runUndo(run, entries, actions, restored));
    };
  }
  QCoro::Task<SnackbarClosedReason> showing = SnackbarQueue::of(page).show(std::move(request));
  const SnackbarClosedReason reason = co_await showing;
  // The queue closes the snackbar before it runs the action: the undo may start only now.
  if (reason == SnackbarClosedReason::action) co_await UndoRun::Finished{*run};
  QCoro::Task<> finalizing = actions->finalize(entries);
  co_await finalizing;
}

}  // namespace tovrin::app
