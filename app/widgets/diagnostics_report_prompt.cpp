/*
 * Asks whether to send the diagnostics report and, when the user agrees, hands the staged file to
 * the share sheet. offerDiagnosticsReport logs the prompt, waits for the dialog, logs the answer
 * and then runs shareDiagnosticsBundle, which can also be called by itself. Both are coroutines
 * during whose waits the screen may go away, so they create their guards before the first co_await
 * and test them before they touch context or the services again.
 */
#include "widgets/diagnostics_report_prompt.h"

#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "services/about/maker_info.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"
#include "widgets/friendly_failure.h"

namespace tovrin::app {

namespace {

// A 1 × 1 rectangle in the middle of `widget`'s window, in screen coordinates.
QRect windowCentre(const QWidget* widget) {
  const QWidget* window = widget->window();
  const QPoint centre = window->mapToGlobal(window->rect().center());
  return QRect(centre, QSize(1, 1));
}

// The dialog's content: the failure's text first when there is one, then the message.
QWidget* offerContent(DiagnosticsReportReason reason, const std::optional<QString>& failure) {
  const auto texts = currentLocalizations().catalogue();
  const bool commit = reason == DiagnosticsReportReason::commitFailed;
  const QString title = catalogueText(commit ? texts->diagnosticsPromptCommitFailedTitle(kProductName)
                                             : texts->diagnosticsPromptUncleanTitle(kProductName));
  QString body =
      catalogueText(commit ? texts->diagnosticsPromptCommitFailedMessage() : texts->diagnosticsPromptUncleanMessage());
  if (failure) body = *failure + QStringLiteral("\n\n") + body;
  return new AlertDialogContent(title, body,
                                {DialogAction{catalogueText(texts->commonLater()), false, ButtonKind::text,
                                              QStringLiteral("diagnosticsPrompt.later")},
                                 DialogAction{catalogueText(texts->diagnosticsPromptSendButton()), true,
                                              ButtonKind::filled, QStringLiteral("diagnosticsPrompt.send")}});
}

}  // namespace

// Every reason other than commitFailed gets the unclean shutdown's name, and offerContent picks
// its texts the same way; a new reason needs a branch in both.
QString reasonName(DiagnosticsReportReason reason) {
  return reason == DiagnosticsReportReason::commitFailed ? QStringLiteral("commitFailed")
                                                         : QStringLiteral("uncleanShutdown");
}

QCoro::Task<> offerDiagnosticsReport(QWidget* context, AppServices& services, DiagnosticsReportReason reason,
                                     std::exception_ptr error, DiagnosticsLog& log) {
  const MountedGuard mounted(context);
  const ServicesAlive alive(services);
  const QString name = reasonName(reason);
  log.event(QStringLiteral("diagnostics_prompt_shown"), {{QStringLiteral("reason"), name}});
  std::optional<QString> failure;
  // Runs before the mounted check, so the failure reaches friendlyError even when no dialog can be
  // shown. The null test is needed because friendlyText rethrows the pointer.
  if (error) failure = friendlyText(services.diagnostics(), QStringLiteral("commit"), error);
  std::optional<bool> answer;
  if (mounted) {
    auto asking = showDialog<bool>(context, offerContent(reason, failure),
                                   {.objectName = QStringLiteral("diagnosticsPrompt.dialog")});
    answer = co_await asking;
  }
  // A dialog closed without an answer, or never shown because the context was gone, leaves answer
  // empty and counts as no.
  const bool accepted = answer.value_or(false);
  log.event(QStringLiteral("diagnostics_prompt_result"),
            {{QStringLiteral("reason"), name}, {QStringLiteral("accepted"), accepted}});
  // The services may have ended while the dialog was open. The result event above needs only the
  // log, so it is written before this check.
  if (!alive) co_return;
  // Stands before the accepted check, so that a refusal forgets the record too.
  if (reason == DiagnosticsReportReason::uncleanShutdown) services.diagnostics().forgetPreviousRun();
  if (!accepted || !mounted) co_return;
  // After a failed commit the place reads "diagnostics_prompt_commitFailed". The result is dropped
  // because the callee shows the failure itself.
  auto sharing = shareDiagnosticsBundle(context, services, std::nullopt, QStringLiteral("diagnostics_prompt_") + name);
  co_await sharing;
}

QCoro::Task<bool> shareDiagnosticsBundle(QWidget* context, AppServices& services, std::optional<QRect> origin,
                                         QString where) {
  const MountedGuard mounted(context);
  // Becomes null if the window is destroyed while the report is being staged.
  QPointer<QWidget> window = context->window();
  // value_or evaluates its argument even when origin is given, so context must be alive when the
  // coroutine starts.
  const QRect anchor = origin.value_or(windowCentre(context));
  std::exception_ptr failure;
  try {
    auto staging = services.diagnostics().stageReportForSharing();
    const QString report = co_await staging;
    // Staging took time; without its screen the share sheet is not opened.
    if (!mounted) co_return false;
    const auto texts = currentLocalizations().catalogue();
    ShareRequest request{
        .text = catalogueText(texts->settingsDiagnosticsShareBody(MakerInfo::supportEmail().toStdString())),
        .subject = catalogueText(texts->settingsDiagnosticsShareSubject(kProductName)),
        .filePath = report,
        .fileType = QStringLiteral("text/plain"),
        .origin = anchor,
        .anchored = origin.has_value(),
    };
    auto sharing = services.desktop().share(window, std::move(request));
    co_await sharing;
    co_return true;
  } catch (...) {
    // Keeps the exception beyond the handler, so that its text and the snackbar are made once
    // below, for a failed staging and a failed share alike.
    failure = std::current_exception();
  }
  if (!mounted) co_return false;
  const QString text = friendlyText(services.diagnostics(), where, failure);
  SnackbarQueue::of(context).show({.text = text, .objectName = QStringLiteral("diagnostics.shareFailed")});
  co_return false;
}

}  // namespace tovrin::app
