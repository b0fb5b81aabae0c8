// The scroll offsets of the review's tabs, kept under each tab's storage key ("review." and
// the tab's key) for as long as the review screen that owns the store lives: a tab view made
// again (a new group set, a screen rebuilt) starts where the user left it. UI thread only.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace tovrin::app {

class ScrollPositions {
 public:
  std::optional<int> offset(const QString& key) const {
    const auto found = offsets_.constFind(key);
    if (found == offsets_.cend()) return std::nullopt;
    return *found;
  }
  void save(const QString& key, int offset) { offsets_.insert(key, offset); }

 private:
  QHash<QString, int> offsets_;
};

}  // namespace tovrin::app
