// A review over the shell's fake services with a commit pipeline on it, scripted dialogs and
// readers of the index's marks and the diagnostics log. Paths follow FakeCommitServices: a
// photo-library copy "/library/<asset>.jpg", a file on another drive "/media/<drive>/...", and
// a plain file at home otherwise.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <deque>
#include <map>
#include <memory>

#include "app/screens/review/review_fakes.h"
#include "l10n/locale.h"
#include "screens/review/review_state.h"
#include "services/deletion/commit_dialogs.h"
#include "services/deletion/commit_pipeline.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "utils/app_locale.h"

namespace tovrin::testing {

// Answers the commit's dialogs from queues the test fills; an empty queue answers none/false.
class ScriptedCommitDialogs final : public app::CommitDialogs {
 public:
  QCoro::Task<std::optional<app::PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(
      app::OffDriveSpacePlan plan) override {
    noRoomPlans.push_back(plan);
    co_return takeConsent(plan);
  }
  QCoro::Task<std::optional<app::PermanentDeleteConsent>> confirmSkipCopyOffDrive(
      app::OffDriveSpacePlan plan) override {
    skipCopyPlans.push_back(plan);
    co_return takeConsent(plan);
  }
  QCoro::Task<bool> showSpaceFreedDialogOnce(QList<app::DeleteKind> kinds) override {
    spaceFreedAsked.push_back(kinds);
    co_return spaceFreedShows;
  }

  std::deque<bool> consents;  // true: the user agrees to every photo of the plan shown
  std::vector<app::OffDriveSpacePlan> noRoomPlans;
  std::vector<app::OffDriveSpacePlan> skipCopyPlans;
  std::vector<QList<app::DeleteKind>> spaceFreedAsked;
  bool spaceFreedShows = false;

 private:
  std::optional<app::PermanentDeleteConsent> takeConsent(const app::OffDriveSpacePlan& plan) {
    if (consents.empty()) return std::nullopt;
    const bool agreed = consents.front();
    consents.pop_front();
    if (!agreed) return std::nullopt;
    app::PermanentDeleteConsent consent;
    for (const bridge::PhotoDto& photo : plan.photos) consent.insert(photo.id);
    return consent;
  }
};

inline bridge::PhotoDto photoAt(std::int64_t id, const std::string& path, std::int64_t size = 1000) {
  bridge::PhotoDto p = photo(id, {.size = size});
  p.path = path;
  return p;
}

class CommitPipelineTest : public ::testing::Test {
 protected:
  CommitPipelineTest() { app::appLocale().setValue(l10n::parseLocale("en")); }
  ~CommitPipelineTest() override { app::appLocale().setValue(std::nullopt); }

  // Opens a review of `photos` (ungrouped, or within the summary given), those marked delete
  // in the index and the review, with a pipeline over the fakes.
  void open(const std::vector<bridge::PhotoDto>& photos, std::optional<bridge::ScanSummaryDto> summary = std::nullopt) {
    bridge::ScanSummaryDto made = summary.value_or(bridge::ScanSummaryDto());
    if (!summary) {
      for (bridge::PhotoDto p : photos) made.ungrouped.push_back(p);
    }
    QSet<std::int64_t> marked;
    for (const bridge::PhotoDto& p : photos) marked.insert(p.id);
    markDelete(made, marked);
    for (const bridge::PhotoDto& p : photos) initialMarks_[p.id] = "delete";
    const app::ReviewServices reviewServices{services.libraryFake, services.settingsFake, services.usageFake,
                                             services.diagnosticsFake, services.clockFake};
    state = std::make_unique<app::ReviewState>(made, app::AppSettings(), app::ReviewScan(), reviewServices, &prompts);
    pipeline = std::make_shared<app::CommitPipeline>(*state, services, dialogs, services.clockFake.now().addSecs(-60));
  }

  app::CommitResult commit(std::optional<app::PermanentDeleteConsent> consent = std::nullopt) {
    return awaitTask(pipeline->commit(state->pendingDeletePhotos(), std::move(consent)));
  }

  // The marks in the index: the review's initial marks with every store applied in order.
  std::map<std::int64_t, std::string> indexMarks() const {
    std::map<std::int64_t, std::string> marks = initialMarks_;
    for (const auto& [id, mark] : services.libraryFake.decisions) {
      if (mark) {
        marks[id] = *mark;
      } else {
        marks.erase(id);
      }
    }
    return marks;
  }

  // The photos hidden by the review, the pending ones, and the trash's entries by photo, checked
  // against each other: a hidden photo is committed (in a trash, in the library's bin or gone)
  // and has no mark in the review; a photo still pending is marked delete in the index.
  void expectReviewAgreesWithIndex(const std::vector<bridge::PhotoDto>& photos) const {
    const std::map<std::int64_t, std::string> index = indexMarks();
    QSet<std::int64_t> pending;
    for (const bridge::PhotoDto& p : state->pendingDeletePhotos()) pending.insert(p.id);
    for (const bridge::PhotoDto& p : photos) {
      const bool hidden = state->hiddenIds().contains(p.id);
      EXPECT_NE(hidden, pending.contains(p.id)) << "photo " << p.id << " is either committed or pending";
      if (pending.contains(p.id)) {
        EXPECT_EQ(index.count(p.id) ? index.at(p.id) : "", "delete") << "pending photo " << p.id;
      }
      EXPECT_FALSE(hidden && state->decisions().contains(p.id)) << "hidden photo " << p.id << " keeps a mark";
    }
  }

  int countOf(app::usage::UsageCounter counter) const {
    const auto& counted = services.usageFake.counted;
    return static_cast<int>(std::count(counted.begin(), counted.end(), counter));
  }

  // The events the diagnostics log wrote since the test began, with their fields.
  static std::vector<nlohmann::json> logLines(const QString& event) {
    std::vector<nlohmann::json> lines;
    QFile log(app::AppSupportRoot::platformFolder() + QStringLiteral("/logs/tovrin.log"));
    if (!log.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : log.readAll().split('\n')) {
      if (line.isEmpty()) continue;
      const auto json = nlohmann::json::parse(line.toStdString(), nullptr, false);
      if (!json.is_discarded() && json.value("ev", "") == event.toStdString()) lines.push_back(json);
    }
    return lines;
  }

  FakeAppServices services;
  FakeReviewPrompts prompts;
  std::shared_ptr<ScriptedCommitDialogs> dialogs = std::make_shared<ScriptedCommitDialogs>();
  std::unique_ptr<app::ReviewState> state;
  std::shared_ptr<app::CommitPipeline> pipeline;

 private:
  static void markDelete(bridge::ScanSummaryDto& summary, const QSet<std::int64_t>& ids) {
    const auto mark = [&](std::vector<bridge::PhotoDto>& photos) {
      for (bridge::PhotoDto& p : photos) {
        if (ids.contains(p.id)) p.userDecision = "delete";
      }
    };
    for (bridge::GroupDto& g : summary.groups) mark(g.photos);
    mark(summary.screenshots);
    mark(summary.unusable);
    mark(summary.ungrouped);
  }

  std::map<std::int64_t, std::string> initialMarks_;
};

}  // namespace tovrin::testing
