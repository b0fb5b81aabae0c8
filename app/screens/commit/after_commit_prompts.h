// The prompts around a commit that belong to the prompts of the settings area: the share
// prompt and the tidy-reminder offer after a visit of the commit screen (over the review),
// and the offer to send a diagnostics report after a failed commit (over the commit screen).
// WidgetAfterCommitPrompts (widget_after_commit_prompts.h) shows the real ones; tests script
// them, and NotShownAfterCommitPrompts shows nothing and answers as a prompt that did not
// show. Each prompt stops quietly once `screen` is gone. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <exception>
#include <optional>

#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

class AfterCommitPrompts {
 public:
  virtual ~AfterCommitPrompts() = default;
  // May show the share banner over `screen` for a clean-up of `bytes` over `photos`; true
  // when it showed.
  virtual QCoro::Task<bool> maybeShowSharePrompt(QWidget* screen, qint64 bytes, qint64 photos) = 0;
  // May offer the tidy reminder over `screen`; the cadence chosen, none when not shown or
  // declined.
  virtual QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(QWidget* screen, qint64 bytes,
                                                                                 qint64 photos) = 0;
  // Offers over `screen` to send a diagnostics report about the failed commit `error`.
  virtual QCoro::Task<> offerCommitFailureReport(QWidget* screen, std::exception_ptr error) = 0;
};

class NotShownAfterCommitPrompts final : public AfterCommitPrompts {
 public:
  QCoro::Task<bool> maybeShowSharePrompt(QWidget*, qint64, qint64) override { co_return false; }
  QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(QWidget*, qint64, qint64) override {
    co_return std::nullopt;
  }
  QCoro::Task<> offerCommitFailureReport(QWidget*, std::exception_ptr) override { co_return; }
};

}  // namespace tovrin::app
