/*
 * Passes the review's service calls on to the application's free functions, stored settings, usage
 * counters and diagnostics log. The asynchronous calls keep the started task in a local and await
 * it, so their failures reach the caller as exceptions. The class holds no state of its own.
 */
#include "screens/review/live_review_services.h"

#include "kernel/api.h"
#include "packages/usage_counters/usage.h"
#include "services/diagnostics_log.h"
#include "services/friendly_error.h"

namespace tovrin::app {

QCoro::Task<> LiveReviewServices::setDecision(std::int64_t photoId, std::optional<std::string> decision) {
  // The app:: qualifier is needed: inside the class the plain name finds this member first, not
  // the free function behind it.
  auto storing = app::setDecision(photoId, decision);
  co_await storing;
}

QCoro::Task<bridge::RegroupResultDto> LiveReviewServices::reclusterPhotos(std::vector<std::int64_t> photoIds,
                                                                          std::vector<bridge::ScanRootDto> roots,
                                                                          bridge::ScanOptionsDto options) {
  auto regrouping = app::reclusterPhotos(photoIds, roots, options);
  bridge::RegroupResultDto result = co_await regrouping;
  co_return result;
}

QCoro::Task<AppSettings> LiveReviewServices::loadSettings() {
  auto loading = AppSettings::load();
  AppSettings settings = co_await loading;
  co_return settings;
}

QCoro::Task<> LiveReviewServices::saveSettings(AppSettings settings) {
  auto saving = settings.save();
  co_await saving;
}

void LiveReviewServices::count(usage::UsageCounter counter) { usage::Usage::count(counter); }

void LiveReviewServices::range(usage::UsageBucket bucket, std::int64_t value) { usage::Usage::range(bucket, value); }

QString LiveReviewServices::friendlyError(const QString& where, const std::exception& error) {
  return app::friendlyError(where, error);
}

void LiveReviewServices::logUnshownError(const QString& where, const std::exception& error) {
  // Nobody sees this error on screen, so the log entry carries where it happened and marks it as
  // unmounted; it still counts as a UI error below.
  DiagnosticsLog::instance().error(QStringLiteral("ui_error"), error,
                                   {{QStringLiteral("where"), where}, {QStringLiteral("unmounted"), true}});
  usage::Usage::count(usage::UsageCounter::uiError);
}

}  // namespace tovrin::app
