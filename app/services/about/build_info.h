// What the build knows about itself: the application's version and build number and the
// source revision it was built from, fixed when the build is configured (app/CMakeLists.txt).
#pragma once

#include <QString>

namespace tovrin::app {

struct BuildInfo {
  // The project's version, such as "1.0.0".
  static QString version();
  // The build number text (the CMake cache variable TOVRIN_BUILD_NUMBER).
  static QString buildNumber();
  // The first 12 lower-case hexadecimal digits of the git commit the build was configured
  // from; "unknown" when it was configured outside a git checkout.
  static QString commit();
};

}  // namespace tovrin::app
