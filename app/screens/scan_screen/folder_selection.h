// The folders chosen for a folder scan, in the order they were added, and the marks of the
// ones whose copies are the last choice as keepers ("Lower priority"). A value: a scan run
// takes a copy when it starts, so later changes on the screen do not reach that run.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {

class FolderSelection {
 public:
  FolderSelection() = default;
  explicit FolderSelection(QStringList roots) : roots_(std::move(roots)) {}

  const QStringList& roots() const { return roots_; }
  bool isEmpty() const { return roots_.isEmpty(); }
  qsizetype size() const { return roots_.size(); }
  bool contains(const QString& path) const { return roots_.contains(path); }
  bool isLowerPriority(const QString& path) const { return lowerPriority_.contains(path); }
  // The chips show only with two folders or more; a mark stays (and is sent) while hidden.
  bool showsLowerPriorityChips() const { return roots_.size() >= 2; }

  // Appends `path` unless it is listed; true when it was added.
  bool add(const QString& path);
  // Removes `path` and its mark.
  void remove(const QString& path);
  void setLowerPriority(const QString& path, bool lowerPriority);
  // Removes a listed `path` (answering false), else appends it (answering true).
  bool toggle(const QString& path);

  // One root per folder, in order, with its mark.
  std::vector<bridge::ScanRootDto> scanRoots() const;
  // The marked folders, in list order.
  QStringList lowerPriorityRoots() const;

 private:
  QStringList roots_;
  QSet<QString> lowerPriority_;
};

}  // namespace tovrin::app
