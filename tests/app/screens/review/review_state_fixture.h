// A review state over the shell's fake services, the recording library of review_fakes.h
// and recorded prompts, in English, with readers of its marks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/screens/review/review_fakes.h"
#include "l10n/lookup.h"
#include "screens/review/review_state.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "utils/app_locale.h"

namespace tovrin::testing {

class ReviewStateTest : public ::testing::Test {
 protected:
  ReviewStateTest() { app::appLocale().setValue(l10n::parseLocale("en")); }
  ~ReviewStateTest() override { app::appLocale().setValue(std::nullopt); }

  // Fresh fakes, for the next case of a table; the former ones stay alive for tasks that
  // may still hold them.
  void renewServices() {
    retired_.emplace_back(std::move(app_), std::move(library_));
    app_ = std::make_unique<FakeAppServices>();
    library_ = std::make_unique<RecordingLibrary>();
    prompts = FakeReviewPrompts();
  }

  // Opens the review of `summary` over the fakes.
  std::unique_ptr<app::ReviewState> open(bridge::ScanSummaryDto summary, app::AppSettings settings = {},
                                         app::ReviewScan scan = {}) {
    const app::ReviewServices services{*library_, app_->settingsFake, app_->usageFake, app_->diagnosticsFake,
                                       app_->clockFake};
    auto state = std::make_unique<app::ReviewState>(std::move(summary), std::move(settings), std::move(scan), services,
                                                    &prompts);
    // The index holds the marks the summary was read with.
    for (const auto& [id, mark] : marksOf(state->decisions())) library_->index.insert(id, mark);
    return state;
  }

  RecordingLibrary& library() { return *library_; }
  FakeAppServices& services() { return *app_; }
  int countOf(app::usage::UsageCounter counter) const {
    const auto& counted = app_->usageFake.counted;
    return static_cast<int>(std::count(counted.begin(), counted.end(), counter));
  }

  // The marks as texts by id, sorted, to compare with the fake index.
  static std::map<std::int64_t, std::string> marksOf(const app::DecisionMap& decisions) {
    std::map<std::int64_t, std::string> marks;
    decisions.forEachInOrder(
        [&](std::int64_t id, app::PhotoAction action) { marks[id] = app::enumerationName(action).toStdString(); });
    return marks;
  }
  std::map<std::int64_t, std::string> indexMarks() const {
    std::map<std::int64_t, std::string> marks;
    for (auto it = library_->index.cbegin(); it != library_->index.cend(); ++it) marks[it.key()] = it.value();
    return marks;
  }
  std::vector<std::int64_t> storedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& store : library_->stores) ids.push_back(store.photoId);
    return ids;
  }

  FakeReviewPrompts prompts;

 private:
  std::unique_ptr<FakeAppServices> app_ = std::make_unique<FakeAppServices>();
  std::unique_ptr<RecordingLibrary> library_ = std::make_unique<RecordingLibrary>();
  std::vector<std::pair<std::unique_ptr<FakeAppServices>, std::unique_ptr<RecordingLibrary>>> retired_;
};

}  // namespace tovrin::testing
