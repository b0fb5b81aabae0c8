// The real prompts around a commit (after_commit_prompts.h): the share banner
// (widgets/share_prompt.h) and the tidy-reminder offer (widgets/tidy_reminder_offer.h) over
// the review, and the diagnostics report offer (widgets/diagnostics_report_prompt.h) over the
// commit screen, each with its reason "commitFailed". UI thread only.
#pragma once

#include "screens/commit/after_commit_prompts.h"
#include "services/app_services.h"

namespace tovrin::app {

class WidgetAfterCommitPrompts final : public AfterCommitPrompts {
 public:
  // `services` outlive this object (the application's).
  explicit WidgetAfterCommitPrompts(AppServices& services) : services_(services) {}

  QCoro::Task<bool> maybeShowSharePrompt(QWidget* screen, qint64 bytes, qint64 photos) override;
  QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(QWidget* screen, qint64 bytes,
                                                                         qint64 photos) override;
  QCoro::Task<> offerCommitFailureReport(QWidget* screen, std::exception_ptr error) override;

 private:
  AppServices& services_;
};

}  // namespace tovrin::app
