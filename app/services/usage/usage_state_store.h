// Where the recorder keeps its state: one text read at load and written whole at each flush.
// The application's store is the preference "usage_counts_v1"; tests keep it in memory.
#pragma once

#include <qcoro/qcorotask.h>
#include <optional>
#include <string>

namespace tovrin::app::usage {

class UsageStateStore {
 public:
  virtual ~UsageStateStore() = default;
  // The stored text; nullopt when none is stored. May throw on a storage error.
  virtual QCoro::Task<std::optional<std::string>> read() = 0;
  // Replaces the stored text. May throw on a storage error.
  virtual QCoro::Task<> write(std::string text) = 0;
};

// The state as the text preference "usage_counts_v1", through Preferences::batch.
class PreferencesUsageStateStore final : public UsageStateStore {
 public:
  static constexpr char kKey[] = "usage_counts_v1";

  QCoro::Task<std::optional<std::string>> read() override;
  QCoro::Task<> write(std::string text) override;
};

}  // namespace tovrin::app::usage
