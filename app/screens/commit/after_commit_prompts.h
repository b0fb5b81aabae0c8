// The prompts around a commit that belong to the prompts of the settings area: the share
// prompt and the tidy-reminder offer after a visit of the commit screen, and the offer to send
// a diagnostics report after a failed commit. Until they are built, NotShownAfterCommitPrompts
// stands in: it shows nothing and answers as a prompt that did not show. UI thread only.
#pragma once

#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

#include "services/settings_enumerations.h"

namespace tovrin::app {

class AfterCommitPrompts {
 public:
  virtual ~AfterCommitPrompts() = default;
  // May show the share banner for a clean-up of `bytes` over `photos`; true when it showed.
  virtual QCoro::Task<bool> maybeShowSharePrompt(qint64 bytes, qint64 photos) = 0;
  // May offer the tidy reminder; the cadence chosen, none when not shown or declined.
  virtual QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(qint64 bytes, qint64 photos) = 0;
  // Offers to send a diagnostics report about the failed commit `error`.
  virtual QCoro::Task<> offerCommitFailureReport(std::exception_ptr error) = 0;
};

class NotShownAfterCommitPrompts final : public AfterCommitPrompts {
 public:
  QCoro::Task<bool> maybeShowSharePrompt(qint64, qint64) override { co_return false; }
  QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(qint64, qint64) override {
    co_return std::nullopt;
  }
  QCoro::Task<> offerCommitFailureReport(std::exception_ptr) override { co_return; }
};

}  // namespace tovrin::app
