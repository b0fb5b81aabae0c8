// Fakes of what the review state depends on beyond the shell's service fakes, and small
// summaries built by the tests: a library that records every store and fails the n-th, with
// stores held until the test answers them (together or one by one, in any order) and
// regroup requests held until the test answers them one by one; recorded messages and a
// chosen accept-all answer.
#pragma once

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/review/review_prompts.h"
#include "services/analysis/library_client.h"
#include "support/gate.h"

namespace tovrin::testing {

// The library's marks and regrouping for the review: every store recorded, the marks kept
// as an index, the n-th store failing; each regroup request held until the test answers it.
class RecordingLibrary final : public app::LibraryClient {
 public:
  struct Store {
    std::int64_t photoId;
    std::optional<std::string> decision;
  };
  // One regroup request, answered when the test opens its gate.
  struct Regroup {
    std::vector<std::int64_t> photoIds;
    std::vector<bridge::ScanRootDto> roots;
    bridge::ScanOptionsDto options;
    bridge::RegroupResultDto reply;
    std::optional<std::string> failure;
    Gate gate;
    void answer(bridge::RegroupResultDto result) {
      reply = std::move(result);
      gate.open();
    }
    void fail(std::string text) {
      failure = std::move(text);
      gate.open();
    }
  };

  std::vector<Store> stores;               // every store attempted, in order
  QHash<std::int64_t, std::string> index;  // the marks stored
  int failStore = 0;                       // the attempt (from 1) that fails; 0: none
  std::string failureText = "index write failed";
  Gate* holdStores = nullptr;  // when set, every store waits for it
  bool holdEachStore = false;  // when set, every store waits for a gate of its own ...
  std::vector<std::shared_ptr<Gate>> heldStores;  // ... kept here, oldest first, for the test to open
  std::vector<std::shared_ptr<Regroup>> regroups;

  QCoro::Task<> setDecision(std::int64_t photoId, std::optional<std::string> decision) override {
    stores.push_back({photoId, decision});
    const bool fails = static_cast<int>(stores.size()) == failStore;
    if (holdStores != nullptr) {
      auto waiting = holdStores->passage();
      co_await waiting;
    }
    if (holdEachStore) {
      const auto reply = heldStores.emplace_back(std::make_shared<Gate>());
      auto waiting = reply->passage();
      co_await waiting;
    }
    if (fails) throw std::runtime_error(failureText);
    if (decision) {
      index.insert(photoId, *decision);
    } else {
      index.remove(photoId);
    }
  }

  QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<std::int64_t> photoIds,
                                                        std::vector<bridge::ScanRootDto> roots,
                                                        bridge::ScanOptionsDto options) override {
    auto request = std::make_shared<Regroup>();
    request->photoIds = std::move(photoIds);
    request->roots = std::move(roots);
    request->options = std::move(options);
    regroups.push_back(request);
    auto waiting = request->gate.passage();
    co_await waiting;
    if (request->failure) throw std::runtime_error(*request->failure);
    bridge::RegroupResultDto reply = request->reply;
    co_return reply;
  }

  // Not used by the review.
  std::unique_ptr<app::ScanEvents> scanLibrary(std::vector<bridge::ScanRootDto>, bridge::ScanOptionsDto) override {
    throw std::logic_error("no scans in the review");
  }
  QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(std::string) override { co_return {}; }
  QCoro::Task<int64_t> countKeptPhotos() override { co_return 0; }
  QCoro::Task<int64_t> resetKeptPhotos() override { co_return 0; }
};

class FakeReviewPrompts final : public app::ReviewPrompts {
 public:
  struct Message {
    QString text;
    QString objectName;
  };
  std::vector<Message> messages;  // short messages, undo messages included, in order
  std::function<void()> undo;     // the action of the last undo message
  int clears = 0;                 // how often every message was cleared

  std::optional<app::AcceptAllScope> acceptAllAnswer;
  std::optional<app::AcceptAllOffer> lastOffer;
  int acceptAllAsked = 0;

  void showMessage(const QString& text, const QString& objectName) override { messages.push_back({text, objectName}); }
  void showUndoMessage(const QString& text, std::function<void()> onUndo) override {
    ++clears;
    messages.push_back({text, QStringLiteral("undo")});
    undo = std::move(onUndo);
  }
  QCoro::Task<std::optional<app::AcceptAllScope>> chooseAcceptAllScope(app::AcceptAllOffer offer) override {
    ++acceptAllAsked;
    lastOffer = offer;
    std::optional<app::AcceptAllScope> answer = acceptAllAnswer;
    co_return answer;
  }

  QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// ---- summaries built by the tests ----

struct PhotoFacts {
  bool keeper = false;
  std::optional<std::int64_t> time;
  std::int64_t size = 1000;
  double blur = 500.0;
  bool unusable = false;
  std::optional<std::string> decision;
};

inline bridge::PhotoDto photo(std::int64_t id, PhotoFacts facts = {}) {
  bridge::PhotoDto p;
  p.id = id;
  p.path = "/photos/" + std::to_string(id) + ".jpg";
  p.fileSize = facts.size;
  p.blurVariance = facts.blur;
  p.isUnusable = facts.unusable;
  p.isKeeper = facts.keeper;
  p.timestampUnix = facts.time;
  p.userDecision = facts.decision;
  return p;
}

// A summary of `count` ungrouped photos, ids 1..count, each with `facts`.
inline bridge::ScanSummaryDto everythingElse(int count, PhotoFacts facts = {}) {
  bridge::ScanSummaryDto summary;
  for (int i = 1; i <= count; ++i) summary.ungrouped.push_back(photo(i, facts));
  return summary;
}

inline bridge::GroupDto group(std::int64_t id, std::string kind, std::vector<bridge::PhotoDto> members,
                              std::optional<double> similarity = std::nullopt, bool burst = false) {
  bridge::GroupDto g;
  g.id = id;
  g.kind = std::move(kind);
  g.photos = std::move(members);
  g.similarity = similarity;
  g.isBurst = burst;
  return g;
}

inline bridge::GroupDto exactGroup(std::int64_t id, std::vector<bridge::PhotoDto> members) {
  return group(id, "exact_duplicate", std::move(members), 1.0);
}

inline bridge::GroupDto similarGroup(std::int64_t id, std::vector<bridge::PhotoDto> members,
                                     std::optional<double> similarity = 0.9, bool burst = false) {
  return group(id, "similar", std::move(members), similarity, burst);
}

inline std::vector<std::int64_t> idsOf(const std::vector<bridge::PhotoDto>& photos) {
  std::vector<std::int64_t> ids;
  for (const auto& p : photos) ids.push_back(p.id);
  return ids;
}

inline std::vector<std::int64_t> idsOf(const std::vector<bridge::GroupDto>& groups) {
  std::vector<std::int64_t> ids;
  for (const auto& g : groups) ids.push_back(g.id);
  return ids;
}

}  // namespace tovrin::testing
