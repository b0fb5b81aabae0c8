// The application's brand pictures, compiled into the library as Qt resources from
// assets/branding/ (app/CMakeLists.txt).
#pragma once

#include <QString>

namespace tovrin::app {

// The resource path of a picture in assets/branding/, such as "app_icon.svg".
inline QString brandingAsset(const QString& fileName) { return QStringLiteral(":/assets/branding/") + fileName; }

}  // namespace tovrin::app
