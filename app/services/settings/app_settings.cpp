/*
 * Moves the settings between memory and the preferences store, and turns the two sensitivities
 * into the thresholds of a scan. One table, kFields, ties each key to its member, its change and
 * its range test; reading, writing and copying all walk that table, so a setting left out of it is
 * neither stored nor changed by copyWith. Reading starts from the defaults and replaces only what
 * passes the checks, collecting the keys that did not. Both directions go through boundPathLists,
 * so the path lists obey the same limits in the store and after a load.
 */
#include "services/settings/app_settings.h"

#include <cmath>
#include <tuple>
#include <type_traits>

#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "services/settings/rejected_settings_log.h"
#include "services/settings/settings_ranges.h"

namespace tovrin::app {

namespace {

namespace ranges = settings_ranges;

// One setting: its preference key, its member, the member of a change to it and, for a
// setting with a range, the test a stored value must pass (none: any value of the type).
template <typename T>
struct Field {
  // Names the entry in the store: changing a key makes values stored under the former one
  // unreachable, and the field then reads as its default.
  const char* key;
  T AppSettings::*member;
  std::optional<T> AppSettingsChanges::*change;
  // Null means that any value of the right type is taken, so callers test the pointer before
  // calling it.
  bool (*accepts)(const T&) = nullptr;
};

// Wraps a range test in a function taking `const T&`, so that its address fits Field::accepts
// whatever way the test itself takes its argument.
template <auto inRange, typename T>
bool accepted(const T& value) {
  return inRange(value);
}
constexpr auto kSensitivity = &accepted<ranges::isSensitivity, double>;
constexpr auto kKeepCount = &accepted<ranges::isKeepCount, qint64>;
constexpr auto kTrashDays = &accepted<ranges::isAutoEmptyTrashDays, qint64>;

// Every setting, in declaration order.
const auto kFields = std::make_tuple(
    Field<QStringList>{"recent_libraries", &AppSettings::recentLibraries, &AppSettingsChanges::recentLibraries},
    Field<QStringList>{"last_scan_roots", &AppSettings::lastScanRoots, &AppSettingsChanges::lastScanRoots},
    Field<double>{"blur_sensitivity", &AppSettings::blurSensitivity, &AppSettingsChanges::blurSensitivity,
                  kSensitivity},
    Field<double>{"duplicate_sensitivity", &AppSettings::duplicateSensitivity,
                  &AppSettingsChanges::duplicateSensitivity, kSensitivity},
    Field<bool>{"include_subfolders", &AppSettings::includeSubfolders, &AppSettingsChanges::includeSubfolders},
    Field<bool>{"compare_across_folders", &AppSettings::compareAcrossFolders,
                &AppSettingsChanges::compareAcrossFolders},
    Field<bool>{"enable_jpeg", &AppSettings::enableJpeg, &AppSettingsChanges::enableJpeg},
    Field<bool>{"enable_png", &AppSettings::enablePng, &AppSettingsChanges::enablePng},
    Field<bool>{"enable_heic", &AppSettings::enableHeic, &AppSettingsChanges::enableHeic},
    Field<bool>{"enable_tiff", &AppSettings::enableTiff, &AppSettingsChanges::enableTiff},
    Field<bool>{"enable_webp", &AppSettings::enableWebp, &AppSettingsChanges::enableWebp},
    Field<bool>{"enable_bmp", &AppSettings::enableBmp, &AppSettingsChanges::enableBmp},
    Field<bool>{"enable_raw", &AppSettings::enableRaw, &AppSettingsChanges::enableRaw},
    Field<bool>{"split_bursts_tab", &AppSettings::splitBurstsTab, &AppSettingsChanges::splitBurstsTab},
    Field<bool>{"hide_everything_else_tab", &AppSettings::hideEverythingElseTab,
                &AppSettingsChanges::hideEverythingElseTab},
    Field<bool>{"show_previously_kept_photos", &AppSettings::showPreviouslyKeptPhotos,
                &AppSettingsChanges::showPreviouslyKeptPhotos},
    Field<QString>{"scan_dates", &AppSettings::scanDates, &AppSettingsChanges::scanDates},
    Field<qint64>{"keep_count_small", &AppSettings::keepCountSmall, &AppSettingsChanges::keepCountSmall, kKeepCount},
    Field<qint64>{"keep_count_medium", &AppSettings::keepCountMedium, &AppSettingsChanges::keepCountMedium, kKeepCount},
    Field<qint64>{"keep_count_large", &AppSettings::keepCountLarge, &AppSettingsChanges::keepCountLarge, kKeepCount},
    Field<qint64>{"auto_empty_trash_days", &AppSettings::autoEmptyTrashDays, &AppSettingsChanges::autoEmptyTrashDays,
                  kTrashDays},
    Field<AppearanceMode>{"appearance_mode", &AppSettings::appearanceMode, &AppSettingsChanges::appearanceMode},
    Field<RawJpgPreference>{"raw_jpg_preference", &AppSettings::rawJpgPreference,
                            &AppSettingsChanges::rawJpgPreference},
    Field<std::optional<QString>>{"language", &AppSettings::language, &AppSettingsChanges::language},
    Field<ReviewSortMode>{"review_sort_mode", &AppSettings::reviewSortMode, &AppSettingsChanges::reviewSortMode},
    Field<bool>{"review_sort_ascending", &AppSettings::reviewSortAscending, &AppSettingsChanges::reviewSortAscending},
    Field<TidyReminderCadence>{"tidy_reminder", &AppSettings::tidyReminder, &AppSettingsChanges::tidyReminder});

// Calls `visit` once per setting, in the order of kFields. The entries have different types, so
// `visit` must be generic; a `return` inside it ends only that one setting, not the walk.
template <typename Visit>
void forEachField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, kFields);
}

template <typename T>
constexpr bool kIsEnumeration = std::is_enum_v<T>;

// The stored value as a T; nullopt when it is of another type or names no enumeration value
// (so the field keeps its default).
template <typename T>
std::optional<T> fromStored(const QVariant& stored) {
  const int type = stored.typeId();
  if constexpr (std::is_same_v<T, bool>) {
    if (type == QMetaType::Bool) return stored.toBool();
  } else if constexpr (std::is_same_v<T, qint64>) {
    if (type == QMetaType::LongLong || type == QMetaType::Int) return stored.toLongLong();
  } else if constexpr (std::is_same_v<T, double>) {
    // An integer is not converted: a 1 stored as an integer is rejected here, while 1.0 stored as
    // a double passes.
    if (type == QMetaType::Double) return stored.toDouble();
  } else if constexpr (std::is_same_v<T, QString>) {
    if (type == QMetaType::QString) return stored.toString();
  } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
    // The inner optional holds the text and the outer one says that the stored value was accepted.
    if (type == QMetaType::QString) return T(stored.toString());
  } else if constexpr (std::is_same_v<T, QStringList>) {
    if (type == QMetaType::QStringList) return stored.toStringList();
  } else {
    // A field of a type without a branch above stops the build here instead of being rejected at
    // every read.
    static_assert(kIsEnumeration<T>);
    if (type == QMetaType::QString) return enumerationFromName<T>(stored.toString());
  }
  return std::nullopt;
}

// Enumerations are stored by name, the form fromStored expects, so their numeric values can change
// without altering what is stored. Other types keep their own variant type, which fromStored
// compares exactly.
template <typename T>
QVariant toStored(const T& value) {
  if constexpr (kIsEnumeration<T>) {
    return enumerationName(value);
  } else {
    return QVariant::fromValue(value);
  }
}

QStringList withoutAppCachePaths(QStringList paths) {
  paths.removeIf([](const QString& path) { return AppSettings::isAppCachePath(path); });
  return paths;
}

// Cuts `paths` to its first `bound` entries; answers whether it was longer.
bool cutTo(QStringList& paths, qsizetype bound) {
  if (paths.size() <= bound) return false;
  paths.resize(bound);
  return true;
}

// The two path lists without application cache paths and cut to their bounds; names the
// keys of the lists that were cut.
void boundPathLists(AppSettings& settings, QStringList& cutKeys) {
  // Filtering comes before cutting, so that cache paths do not use up places within the bound.
  // Paths dropped here are not reported; only a list still too long afterwards is.
  settings.recentLibraries = withoutAppCachePaths(std::move(settings.recentLibraries));
  settings.lastScanRoots = withoutAppCachePaths(std::move(settings.lastScanRoots));
  if (cutTo(settings.recentLibraries, ranges::kMaxRecentLibraries)) cutKeys << QStringLiteral("recent_libraries");
  if (cutTo(settings.lastScanRoots, ranges::kMaxLastScanRoots)) cutKeys << QStringLiteral("last_scan_roots");
}

// A threshold curve through (0, a), (0.2, b), (0.8, c) and (1, d).
struct Curve {
  double a, b, c, d;

  // Interpolates within the segment that holds `s`. For kBlurVariance, 0.1 gives 15 + 0.5 * 33 =
  // 31.5, 0.5 gives 48 + 0.5 * 54 = 75 and 0.9 gives 102 + 0.5 * 78 = 141. Neighbouring segments
  // meet at 0.2 and 0.8, so the curve has no jumps there.
  double at(double s) const {
    if (s <= 0.2) return a + (s / 0.2) * (b - a);
    if (s < 0.8) return b + ((s - 0.2) / 0.6) * (c - b);
    return c + ((s - 0.8) / 0.2) * (d - c);
  }
};

constexpr Curve kBlurVariance{15, 48, 102, 180};
constexpr Curve kTightVisual{0.03, 0.108, 0.192, 0.35};
constexpr Curve kLooseVisual{0.15, 0.302, 0.458, 0.65};
// This curve and the next fall as the sensitivity rises, unlike those above: at 0.5 this one gives
// 0.856 + 0.5 * (0.784 - 0.856) = 0.82.
constexpr Curve kModerateVisual{0.95, 0.856, 0.784, 0.55};
constexpr Curve kNearDuplicateVisual{0.98, 0.924, 0.876, 0.70};

// The presets lie 0.3 apart, so with this tolerance a value can stand on one of them at most, and
// the order in which they are tested does not affect the answer. A larger tolerance must stay
// below 0.15 to keep that true.
constexpr double kPresetTolerance = 0.03;

bool standsOn(double sensitivity, double preset) { return std::abs(sensitivity - preset) <= kPresetTolerance; }

}  // namespace

QCoro::Task<AppSettings> AppSettings::load() {
  QCoro::Task<AppSettingsReading> reading = Preferences::batch([](PreferencesStore& store) { return readFrom(store); });
  AppSettingsReading read = co_await reading;
  // Reporting waits until the batch has delivered its result; if the batch fails, the await throws
  // and nothing is reported.
  RejectedSettingsLog::instance().report(read.rejectedKeys);
  // `settings` is a member of a local, which is not moved implicitly, so without std::move the
  // whole value would be copied.
  co_return std::move(read.settings);
}

QCoro::Task<> AppSettings::save() const {
  // The batch owns a copy: this value may be gone before the batch runs.
  QCoro::Task<> writing = Preferences::batch([settings = *this](PreferencesStore& store) { settings.writeTo(store); });
  co_await writing;
}

// Each field keeps its default unless a stored value has the right type and passes its range test,
// so one bad entry does not affect the others.
AppSettingsReading AppSettings::readFrom(const PreferencesStore& store) {
  AppSettingsReading read;
  forEachField([&](const auto& field) {
    using T = std::remove_reference_t<decltype(read.settings.*field.member)>;
    const QString key = QString::fromLatin1(field.key);
    const QVariant stored = store.value(key);
    if (!stored.isValid()) return;  // missing (or null): the default, as intended
    std::optional<T> value = fromStored<T>(stored);
    if (value && (field.accepts == nullptr || field.accepts(*value))) {
      read.settings.*field.member = std::move(*value);
    } else {
      read.rejectedKeys << key;
    }
  });
  // A path list rejected above is still empty and cannot also be cut, so no key is named twice.
  boundPathLists(read.settings, read.rejectedKeys);
  return read;
}

// Bounds a copy, leaving this value as it is; the names of the lists that were cut are not passed
// on to the caller.
void AppSettings::writeTo(PreferencesStore& store) const {
  AppSettings bounded = *this;
  QStringList cut;
  boundPathLists(bounded, cut);
  forEachField([&](const auto& field) {
    const QString key = QString::fromLatin1(field.key);
    const auto& value = bounded.*field.member;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::optional<QString>>) {
      if (value) {
        store.setValue(key, *value);
      } else {
        // Skipping the key would not be enough: a language stored earlier would come back at the
        // next load.
        store.remove(key);
      }
    } else {
      store.setValue(key, toStored(value));
    }
  });
}

AppSettings AppSettings::copyWith(const AppSettingsChanges& changes) const {
  AppSettings copy = *this;
  forEachField([&](const auto& field) {
    // Only the outer optional is tested. For `language` the value behind it may itself be none,
    // and assigning that clears the field. Ranges are not checked here.
    if (const auto& change = changes.*field.change) copy.*field.member = *change;
  });
  return copy;
}

// With A to H stored and a bound of 8, adding X gives X, A to G and drops H; adding C gives C, A,
// B, D to H and drops nothing.
AppSettings AppSettings::withRecentLibrary(const QString& path) const {
  if (isAppCachePath(path)) return *this;
  QStringList libraries{path};
  for (const QString& library : recentLibraries) {
    // `path` already counts as one entry, so at most one less than the bound is taken from the
    // former list.
    if (libraries.size() == ranges::kMaxRecentLibraries) break;
    if (library != path) libraries << library;
  }
  AppSettings copy = *this;
  copy.recentLibraries = std::move(libraries);
  return copy;
}

bool AppSettings::isAppCachePath(QStringView path) {
  qsizetype start = 0;
  // Runs one step past the last character so that the final part, which has no separator after it,
  // is compared too. The size test comes first in the condition below and keeps that step from
  // indexing outside the view.
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != u'/' && path[i] != u'\\') continue;
    const QStringView part = path.sliced(start, i - start);
    // Whole parts are compared, with case: "/data/photos_cache/a" matches, "/data/my_photos_cache"
    // does not.
    if (part == u"photos_cache" || part == u"mediastore_cache") return true;
    start = i + 1;
  }
  return false;
}

double AppSettings::blurVarianceThreshold() const { return kBlurVariance.at(blurSensitivity); }
double AppSettings::tightVisualThreshold() const { return kTightVisual.at(duplicateSensitivity); }
double AppSettings::looseVisualThreshold() const { return kLooseVisual.at(duplicateSensitivity); }
double AppSettings::moderateVisualThreshold() const { return kModerateVisual.at(duplicateSensitivity); }
double AppSettings::nearDuplicateVisualThreshold() const { return kNearDuplicateVisual.at(duplicateSensitivity); }

bridge::ScanOptionsDto AppSettings::toScanOptions(const ScanOptionsRequest& request) const {
  bridge::ScanOptionsDto options;
  options.blurVarianceThreshold = blurVarianceThreshold();
  options.tightVisualThreshold = tightVisualThreshold();
  options.looseVisualThreshold = looseVisualThreshold();
  options.moderateVisualThreshold = moderateVisualThreshold();
  options.nearDuplicateVisualThreshold = nearDuplicateVisualThreshold();
  options.includeSubfolders = includeSubfolders;
  options.compareAcrossFolders = compareAcrossFolders;
  options.enableJpeg = enableJpeg;
  options.enablePng = enablePng;
  options.enableHeic = enableHeic;
  options.enableTiff = enableTiff;
  options.enableWebp = enableWebp;
  options.enableBmp = enableBmp;
  options.enableRaw = enableRaw;
  options.keepCountSmall = keepCountSmall;
  options.keepCountMedium = keepCountMedium;
  options.keepCountLarge = keepCountLarge;
  options.showPreviouslyKeptPhotos = showPreviouslyKeptPhotos;
  // The two enumerations list their values in the same order.
  options.rawJpgPreference = static_cast<bridge::RawJpgPreferenceDto>(static_cast<int32_t>(rawJpgPreference));
  options.forceHydrateCloudFiles = request.forceHydrateCloudFiles;
  options.scopePaths.reserve(size_t(request.scopePaths.size()));
  // toStdString encodes the path as UTF-8, whatever the platform's own encoding is.
  for (const QString& path : request.scopePaths) options.scopePaths.push_back(path.toStdString());
  return options;
}

std::optional<QString> AppSettings::matchingPreset(double sensitivity) {
  if (standsOn(sensitivity, 0.5)) return QStringLiteral("balanced");
  if (standsOn(sensitivity, 0.2)) return QStringLiteral("low");
  if (standsOn(sensitivity, 0.8)) return QStringLiteral("high");
  return std::nullopt;
}

// Returns the preset's own literal, so a slider value of 0.52 becomes exactly 0.5, while 0.6 comes
// back untouched. NaN fails every comparison and is returned as it is.
double AppSettings::snapToPreset(double sensitivity) {
  for (const double preset : {0.2, 0.5, 0.8}) {
    if (standsOn(sensitivity, preset)) return preset;
  }
  return sensitivity;
}

}  // namespace tovrin::app
