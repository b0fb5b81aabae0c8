// Counts as the scan screens write them in running text, and the device word of the texts
// that name the machine ("Scanned the 1,204 photos on this device").
#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace tovrin::app {

// `count` in the decimal pattern of the current catalogue's locale ("1,234" in English,
// "1.234" in German). UI thread.
QString formatCount(qint64 count);

// The device case of the catalogue's device-dependent texts: "other" ("this device") on this
// platform. Thread-safe.
std::string_view scopeDeviceKey();

}  // namespace tovrin::app
