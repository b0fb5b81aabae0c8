// The page of open-source notices the about screen opens: the application's name, version
// and the maker's legal line, then one closed row per notice (its components as the heading)
// that opens to show the licence text. The notices are collected from the registry each time
// the page is made.
#pragma once

#include <QWidget>
#include <vector>

#include "services/about/licence_registry.h"

namespace tovrin::app {

class ThirdPartyNoticesPage final : public QWidget {
  Q_OBJECT

 public:
  explicit ThirdPartyNoticesPage(std::vector<LicenceEntry> entries = LicenceRegistry::instance().collect(),
                                 QWidget* parent = nullptr);
};

}  // namespace tovrin::app
