// The notices this build carries: those of the components libtovrin_bridge.so links (SQLite,
// BLAKE3, ONNX Runtime with its own third-party notices, the embedded network, libjpeg-turbo,
// libpng, LibTIFF, libwebp, libheif, oneTBB, OpenBLAS, nlohmann/json, ICU) and the toolkit's
// (Qt, LGPL-3, and QCoro). The texts were taken from the installed packages by
// tools/licences/collect_licences.py and are resources under ":/assets/licences/".
#pragma once

#include <vector>

#include "services/about/licence_registry.h"

namespace tovrin::app {

// A new list of the analysis library's notices, always in the same order.
std::vector<LicenceEntry> kernelLibLicenseEntries();
// A new list of the toolkit's notices.
std::vector<LicenceEntry> toolkitLicenceEntries();

// Registers both with `registry` (again: in place of the earlier registration).
void registerOpenSourceNotices(LicenceRegistry& registry = LicenceRegistry::instance());

}  // namespace tovrin::app
