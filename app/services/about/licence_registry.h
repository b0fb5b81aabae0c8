// The open-source notices the application shows on its third-party notices page: named
// sources (start-up registers the analysis library's components and the toolkit's), asked
// again each time the notices are collected, in the order they were first registered.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace tovrin::app {

// One notice: the components it covers (its heading) and the licence text, paragraphs
// separated by blank lines.
struct LicenceEntry {
  QStringList packages;
  QString text;

  bool operator==(const LicenceEntry&) const = default;
};

class LicenceRegistry {
 public:
  // Makes a fresh list of entries each time it is called.
  using Source = std::function<std::vector<LicenceEntry>()>;

  // The process's registry. UI thread only.
  static LicenceRegistry& instance();

  // Adds the source `name`; one registered again under the same name replaces it in place.
  void setSource(const QString& name, Source source);
  // Every source's entries, source after source; collecting twice gives them twice.
  std::vector<LicenceEntry> collect() const;
  // Forgets every source (for tests).
  void clear() { sources_.clear(); }

 private:
  std::vector<std::pair<QString, Source>> sources_;
};

}  // namespace tovrin::app
