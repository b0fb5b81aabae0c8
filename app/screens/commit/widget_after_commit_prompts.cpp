/*
 * Hands each prompt around a commit to a free function of the widget layer, adding the stored
 * services to the caller's arguments. None of the members is a coroutine: the task the free
 * function returns goes straight to the caller, who awaits it there.
 */
#include "screens/commit/widget_after_commit_prompts.h"

#include "widgets/diagnostics_report_prompt.h"
#include "widgets/share_prompt.h"
#include "widgets/tidy_reminder_offer.h"

namespace tovrin::app {

QCoro::Task<bool> WidgetAfterCommitPrompts::maybeShowSharePrompt(QWidget* screen, qint64 bytes, qint64 photos) {
  // The app:: qualifier is needed because the member of the same name hides the free function
  // inside this class.
  return app::maybeShowSharePrompt(screen, services_, bytes, photos);
}

QCoro::Task<std::optional<TidyReminderCadence>> WidgetAfterCommitPrompts::maybeOfferTidyReminder(QWidget* screen,
                                                                                                 qint64 bytes,
                                                                                                 qint64 photos) {
  return app::maybeOfferTidyReminder(screen, services_, bytes, photos);
}

QCoro::Task<> WidgetAfterCommitPrompts::offerCommitFailureReport(QWidget* screen, std::exception_ptr error) {
  return offerDiagnosticsReport(screen, services_, DiagnosticsReportReason::commitFailed, std::move(error));
}

}  // namespace tovrin::app
