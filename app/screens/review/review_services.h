// What the review's state needs from the application's services, as one small interface the
// tests fake: the index's marks and regrouping (the analysis library's bridge), the stored
// settings, usage counting and the handling of errors.
//
// The state's tasks hold the services by shared pointer, so a store that completes after the
// screen was closed still reaches them (its error is logged and counted). UI thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

#include "bridge/records.h"
#include "packages/usage_counters/usage_bucket.h"
#include "packages/usage_counters/usage_counter.h"
#include "services/app_settings.h"

namespace tovrin::app {

class ReviewServices {
 public:
  virtual ~ReviewServices() = default;

  // Stores a photo's mark in the index: "keep", "delete", or none to clear it. Throws the
  // bridge's errors.
  virtual QCoro::Task<> setDecision(std::int64_t photoId, std::optional<std::string> decision) = 0;
  // Regroups the given stored photos of the roots under the options. Throws the bridge's errors.
  virtual QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<std::int64_t> photoIds,
                                                                std::vector<bridge::ScanRootDto> roots,
                                                                bridge::ScanOptionsDto options) = 0;

  // The stored settings, read and written whole. Errors of the store reach the caller.
  virtual QCoro::Task<AppSettings> loadSettings() = 0;
  virtual QCoro::Task<> saveSettings(AppSettings settings) = 0;

  virtual void count(usage::UsageCounter counter) = 0;
  virtual void range(usage::UsageBucket bucket, std::int64_t value) = 0;

  // Logs `error` as "ui_error" with {"where": where}, counts "uiError" and answers the text
  // the user sees. Never throws.
  virtual QString friendlyError(const QString& where, const std::exception& error) = 0;
  // For a screen that is gone: logs `error` as "ui_error" with {"where": where,
  // "unmounted": true} and counts "uiError". Never throws.
  virtual void logUnshownError(const QString& where, const std::exception& error) = 0;
};

}  // namespace tovrin::app
