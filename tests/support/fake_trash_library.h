// A trash library (services/trash/trash_library.h) held in memory: its manifest entries, the calls
// it got in order ("list", "remove a,b", "restore a", "restore all a,b"), and switches that make listing or
// removal fail.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/trash/trash_library.h"

namespace tovrin::testing {

// Each call writes its line to calls before it can fail, so a refused listing or removal still
// shows up there. Listing and removal share entries, so a later listing lacks what was removed;
// both restores leave entries alone and answer from the outcome fields. The methods are
// coroutines, so a throw inside one reaches the test when it awaits the task, not from the call
// itself.
class FakeTrashLibrary final : public app::TrashLibrary {
 public:
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash() override {
    calls << QStringLiteral("list");
    if (failListing) throw std::runtime_error("listing failed");
    std::vector<bridge::TrashEntryDto> listed = entries;
    co_return listed;
  }
  QCoro::Task<> removeTrashEntries(std::vector<std::string> ids) override {
    QStringList names;
    for (const std::string& id : ids) names << QString::fromStdString(id);
    calls << QStringLiteral("remove ") + names.join(QLatin1Char(','));
    // Thrown before the erase, so a failed removal leaves entries whole.
    if (failRemoval) throw std::runtime_error("removal failed");
    // Ids that match no entry are passed over without an error.
    std::erase_if(entries, [&](const bridge::TrashEntryDto& entry) {
      return std::find(ids.begin(), ids.end(), entry.id) != ids.end();
    });
    co_return;
  }
  QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(std::string id) override {
    calls << QStringLiteral("restore ") + QString::fromStdString(id);
    const bridge::TrashRestoreOutcome outcome = restoreOutcome;
    co_return outcome;
  }

  // Gives one outcome per id, in the order of ids, duplicates included. An id in restoreErrors
  // gets its text and no outcome, even when restoreOutcomes has it too. With ids a,b, an error for
  // a and nothing set for b, a fails and b gets restoreOutcome.
  QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
      std::vector<std::string> ids) override {
    QStringList names;
    for (const std::string& id : ids) names << QString::fromStdString(id);
    calls << QStringLiteral("restore all ") + names.join(QLatin1Char(','));
    std::vector<bridge::TrashRestoreEntryOutcomeDto> outcomes;
    for (const std::string& id : ids) {
      const auto error = restoreErrors.find(id);
      if (error != restoreErrors.end()) {
        outcomes.push_back({std::nullopt, error->second});
      } else {
        const auto outcome = restoreOutcomes.find(id);
        outcomes.push_back({outcome != restoreOutcomes.end() ? outcome->second : restoreOutcome, std::nullopt});
      }
    }
    co_return outcomes;
  }

  std::vector<bridge::TrashEntryDto> entries;
  QStringList calls;
  std::map<std::string, bridge::TrashRestoreOutcome> restoreOutcomes;  // of a batch, by id; else restoreOutcome
  std::map<std::string, std::string> restoreErrors;                    // a batch's failure texts, by id
  bridge::TrashRestoreOutcome restoreOutcome = bridge::TrashRestoreOutcome::restored;
  bool failListing = false;
  bool failRemoval = false;
};

}  // namespace tovrin::testing
