// The enumerations the screens and services share, with their names. The member order is
// fixed (a screen may store or send a position).
#pragma once

#include <QString>

#include "services/settings/settings_enumerations.h"

// moc reads headers with the compiler's GNU macros predefined, `linux` (a member name below)
// among them.
#ifdef Q_MOC_RUN
#undef linux
#endif

namespace tovrin::app {

// A photo's decision on the review screens, stored as the decision texts "keep" and
// "delete" (enumerationName). `delete_` because `delete` is a keyword.
enum class PhotoAction { keep, delete_ };
// The source of the current scan on the home screen.
enum class ScanSource { folders, applePhotos, androidLibrary, androidFolder };
// The platforms a scan tip applies to; ios is one that no platform-bound tip names. moc
// predefines `linux` as a macro, so it does not see this enumeration (headers of QObjects
// include this file).
#ifndef Q_MOC_RUN
enum class UiPlatform { android, macos, windows, linux, ios };

// The platform this build runs on.
inline constexpr UiPlatform kCurrentUiPlatform = UiPlatform::linux;
#endif

template <>
struct EnumerationNames<PhotoAction> {
  static constexpr const char* typeName = "PhotoAction";
  static constexpr std::array<const char*, 2> names{"keep", "delete"};
};
template <>
struct EnumerationNames<ScanSource> {
  static constexpr const char* typeName = "ScanSource";
  static constexpr std::array<const char*, 4> names{"folders", "applePhotos", "androidLibrary", "androidFolder"};
};
#ifndef Q_MOC_RUN
template <>
struct EnumerationNames<UiPlatform> {
  static constexpr const char* typeName = "UiPlatform";
  static constexpr std::array<const char*, 5> names{"android", "macos", "windows", "linux", "ios"};
};
#endif

// The value's text form: the type name, a point and the member's name ("PhotoAction.keep").
template <typename Enumeration>
QString enumerationText(Enumeration value) {
  return QLatin1String(EnumerationNames<Enumeration>::typeName) + QLatin1Char('.') + enumerationName(value);
}

}  // namespace tovrin::app
