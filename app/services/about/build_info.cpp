#include "services/about/build_info.h"

// app/CMakeLists.txt defines these for this file alone, so a new commit recompiles nothing else.
#if !defined(TOVRIN_VERSION) || !defined(TOVRIN_BUILD_NUMBER) || !defined(TOVRIN_COMMIT)
#error "app/CMakeLists.txt defines the build's version, build number and commit"
#endif

namespace tovrin::app {

QString BuildInfo::version() { return QStringLiteral(TOVRIN_VERSION); }
QString BuildInfo::buildNumber() { return QStringLiteral(TOVRIN_BUILD_NUMBER); }
QString BuildInfo::commit() { return QStringLiteral(TOVRIN_COMMIT); }

}  // namespace tovrin::app
