/*
 * Asks for confirmation before pending deletes are cleared and reduces the outcome to a bool. The
 * content is built apart from the opening, with each button carrying its own answer;
 * confirmClearPendingDeletes() shows it and awaits the result. Nothing is cleared here: the caller
 * acts on the answer.
 */
#include "screens/review/clear_pending_dialog.h"

#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {
const QString kClearPendingDialogName = QStringLiteral("review.clearPendingDialog");
}  // namespace

QWidget* makeClearPendingDeletesDialog(std::int64_t count) {
  const auto texts = currentLocalizations().catalogue();
  // The bool in each action is the value the dialog answers with, so it must match the type given
  // to showDialog below.
  const DialogAction cancel{catalogueText(texts->commonCancel()), false, ButtonKind::text,
                            kClearPendingDialogName + QStringLiteral(".cancel")};
  const DialogAction clearAll{catalogueText(texts->reviewScreenClearAllButton()), true, ButtonKind::tonal,
                              kClearPendingDialogName + QStringLiteral(".confirm")};
  return new AlertDialogContent(catalogueText(texts->reviewScreenClearPendingDialogTitle()),
                                catalogueText(texts->reviewScreenClearPendingDialogBody(count)), {cancel, clearAll});
}

QCoro::Task<bool> confirmClearPendingDeletes(QWidget* opener, std::int64_t count) {
  if (Navigator::of(opener) == nullptr) throw NoNavigatorError();
  auto asking = showDialog<bool>(opener, makeClearPendingDeletesDialog(count), {.objectName = kClearPendingDialogName});
  const std::optional<bool> answer = co_await asking;
  // A dialog dismissed without a button gives an empty optional, which counts as a refusal.
  co_return answer.value_or(false);
}

}  // namespace tovrin::app
