/*
 * Keeps an ordered list of distinct folders beside a set of marked paths, and joins the two when
 * the roots are read out.
 */
#include "screens/scan_screen/folder_selection.h"

namespace tovrin::app {

bool FolderSelection::add(const QString& path) {
  if (roots_.contains(path)) return false;
  roots_.append(path);
  return true;
}

void FolderSelection::remove(const QString& path) {
  roots_.removeAll(path);
  // Without this, a folder removed and added again would come back with its old mark.
  lowerPriority_.remove(path);
}

void FolderSelection::setLowerPriority(const QString& path, bool lowerPriority) {
  if (lowerPriority) {
    lowerPriority_.insert(path);
  } else {
    lowerPriority_.remove(path);
  }
}

bool FolderSelection::toggle(const QString& path) {
  if (add(path)) return true;
  remove(path);
  return false;
}

std::vector<bridge::ScanRootDto> FolderSelection::scanRoots() const {
  std::vector<bridge::ScanRootDto> roots;
  roots.reserve(static_cast<size_t>(roots_.size()));
  // Walking the list rather than the set keeps the order, and leaves out a mark whose path is not
  // listed.
  for (const QString& root : roots_) roots.push_back({root.toStdString(), lowerPriority_.contains(root)});
  return roots;
}

QStringList FolderSelection::lowerPriorityRoots() const {
  QStringList marked;
  for (const QString& root : roots_) {
    if (lowerPriority_.contains(root)) marked.append(root);
  }
  return marked;
}

}  // namespace tovrin::app
