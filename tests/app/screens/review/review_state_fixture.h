// A review state over the fakes of review_fakes.h, in English, with readers of its marks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "l10n/lookup.h"
#include "screens/review/review_state.h"
#include "services/app_locale.h"
#include "support/await_task.h"
#include "app/screens/review/review_fakes.h"

namespace tovrin::testing {

class ReviewStateTest : public ::testing::Test {
 protected:
  ReviewStateTest() { app::appLocale().setValue(l10n::parseLocale("en")); }
  ~ReviewStateTest() override { app::appLocale().setValue(std::nullopt); }

  // Opens the review of `summary` over `services` and `prompts`; its debounce wait is `debounce`.
  std::unique_ptr<app::ReviewState> open(bridge::ScanSummaryDto summary, app::AppSettings settings = {},
                                         app::ReviewScan scan = {}) {
    auto timer = std::make_unique<ManualDebounce>();
    debounce = timer.get();
    auto state = std::make_unique<app::ReviewState>(std::move(summary), std::move(settings), std::move(scan),
                                                    services, &prompts, std::move(timer));
    // The index holds the marks the summary was read with.
    for (const auto& [id, mark] : marksOf(state->decisions())) services->index.insert(id, mark);
    return state;
  }

  // The marks as texts by id, sorted, to compare with the fake index.
  static std::map<std::int64_t, std::string> marksOf(const app::DecisionMap& decisions) {
    std::map<std::int64_t, std::string> marks;
    decisions.forEachInOrder([&](std::int64_t id, app::PhotoAction action) {
      marks[id] = app::enumerationName(action).toStdString();
    });
    return marks;
  }
  std::map<std::int64_t, std::string> indexMarks() const {
    std::map<std::int64_t, std::string> marks;
    for (auto it = services->index.cbegin(); it != services->index.cend(); ++it) marks[it.key()] = it.value();
    return marks;
  }
  std::vector<std::int64_t> storedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& store : services->stores) ids.push_back(store.photoId);
    return ids;
  }

  std::shared_ptr<FakeReviewServices> services = std::make_shared<FakeReviewServices>();
  FakeReviewPrompts prompts;
  ManualDebounce* debounce = nullptr;
};

}  // namespace tovrin::testing
