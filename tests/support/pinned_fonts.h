// Makes text render the same on every machine: fontconfig then reads only the build's
// fonts.conf (cmake/Fonts.cmake: the shipped fonts and Noto Sans CJK, no hinting). Call it
// before the QApplication is made; the target needs the TOVRIN_FONTCONFIG_FILE definition
// (tests/app/tests.cmake, tools/screenshots/CMakeLists.txt).
#pragma once

#include <QtGlobal>

namespace tovrin::testing {

inline void usePinnedFonts() { qputenv("FONTCONFIG_FILE", TOVRIN_FONTCONFIG_FILE); }

}  // namespace tovrin::testing
