/*
 * Keeps named licence sources in a vector and runs them on request; the search by name is linear
 * and replaces a known source where it stands, which keeps the order.
 */
#include "services/about/licence_registry.h"

namespace tovrin::app {

LicenceRegistry& LicenceRegistry::instance() {
  static LicenceRegistry registry;
  return registry;
}

void LicenceRegistry::setSource(const QString& name, Source source) {
  for (auto& [known, existing] : sources_) {
    if (known == name) {
      existing = std::move(source);
      return;
    }
  }
  sources_.emplace_back(name, std::move(source));
}

std::vector<LicenceEntry> LicenceRegistry::collect() const {
  std::vector<LicenceEntry> entries;
  for (const auto& [name, source] : sources_) {
    std::vector<LicenceEntry> more = source();
    // The list belongs to this call alone, so its entries are moved out instead of copied.
    entries.insert(entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return entries;
}

}  // namespace tovrin::app
