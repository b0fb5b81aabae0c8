// The user's settings: a value read whole from the preferences store, changed by making
// modified copies and written back whole. It also derives the scan options the analysis
// library receives from the two sensitivity sliders, through fixed threshold curves.
//
// Screens reach the application's one live copy (live_settings.h) through their
// SettingsService; a change is `copyWith` followed by `save`. Values read from the file are
// checked against what the settings screen can choose (settings_ranges.h): a value outside
// its range reads as the default, a list too long keeps its first entries. Values set in
// memory are not checked: `toScanOptions` passes keep counts on unchanged.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <optional>

#include "bridge/records.h"
#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

class PreferencesStore;

// The changes of one `copyWith`: every field left empty keeps its value. `language` is an
// optional of the optional field, so "not given" (empty) differs from "clear it"
// (`.language = std::optional<QString>()`).
struct AppSettingsChanges;
struct AppSettingsReading;

// The named arguments of `toScanOptions`.
struct ScanOptionsRequest {
  bool forceHydrateCloudFiles = false;
  QStringList scopePaths;  // empty: the whole roots
};

// One field per setting, with the default a missing preference key gives. The preference
// key of each field is its name in snake case ("recent_libraries", ...).
struct AppSettings {
  QStringList recentLibraries;        // folder paths, newest first, at most 8 after withRecentLibrary
  QStringList lastScanRoots;          // folder paths of the last folder scan
  double blurSensitivity = 0.5;       // 0 to 1
  double duplicateSensitivity = 0.5;  // 0 to 1
  bool includeSubfolders = true;
  bool compareAcrossFolders = true;
  bool enableJpeg = true;
  bool enablePng = true;
  bool enableHeic = true;
  bool enableTiff = true;
  bool enableWebp = true;
  bool enableBmp = true;
  bool enableRaw = true;
  bool splitBurstsTab = false;
  bool hideEverythingElseTab = false;
  bool showPreviouslyKeptPhotos = false;
  QString scanDates = QStringLiteral("everything");  // a scan date scope, parsed by ScanDates
  qint64 keepCountSmall = 1;
  qint64 keepCountMedium = 2;
  qint64 keepCountLarge = 3;
  qint64 autoEmptyTrashDays = 30;  // 0: never
  AppearanceMode appearanceMode = AppearanceMode::system;
  RawJpgPreference rawJpgPreference = RawJpgPreference::preferRaw;
  std::optional<QString> language;  // a language tag such as "pt-BR"; none: follow the system
  ReviewSortMode reviewSortMode = ReviewSortMode::potentialSpaceSavings;
  bool reviewSortAscending = false;
  TidyReminderCadence tidyReminder = TidyReminderCadence::off;

  // Reads every key in one batch of the preferences store, on its worker thread. A missing
  // key gives the default; so does a stored value of another type, outside its range or
  // naming no enumeration value, and such a key is logged once per process
  // ("setting_rejected" {"key"}, rejected_settings_log.h). Application cache paths are dropped
  // from the two path lists, which then keep their first entries up to their bounds.
  // Errors of the store (PreferencesError) reach the caller.
  static QCoro::Task<AppSettings> load();
  // Writes every field in one batch; removes "language" when it is none. Errors of the store
  // reach the caller.
  QCoro::Task<> save() const;

  // The same two on an open store, for a batch of one's own (and for tests). `readFrom` checks
  // as `load` does and names the keys it rejected instead of logging them; `writeTo` writes
  // the path lists cut to their bounds.
  static AppSettingsReading readFrom(const PreferencesStore& store);
  void writeTo(PreferencesStore& store) const;

  AppSettings copyWith(const AppSettingsChanges& changes) const;
  // A copy whose recent libraries start with `path`, followed by the others but `path`
  // (compared as exact texts), at most 8. Unchanged for an application cache path. Not saved.
  AppSettings withRecentLibrary(const QString& path) const;
  // True when any part of `path`, split at every "/" and "\", is "photos_cache" or
  // "mediastore_cache".
  static bool isAppCachePath(QStringView path);

  // Piecewise-linear curves of one sensitivity through fixed points at 0, 0.2, 0.8 and 1;
  // values outside 0 to 1 extrapolate the end segments.
  double blurVarianceThreshold() const;         // of blurSensitivity: 15, 48, 102, 180
  double tightVisualThreshold() const;          // of duplicateSensitivity: 0.03, 0.108, 0.192, 0.35
  double looseVisualThreshold() const;          // 0.15, 0.302, 0.458, 0.65
  double moderateVisualThreshold() const;       // 0.95, 0.856, 0.784, 0.55
  double nearDuplicateVisualThreshold() const;  // 0.98, 0.924, 0.876, 0.70

  // The scan options of these settings; keep counts pass unchanged (the library turns 0 into 1).
  bridge::ScanOptionsDto toScanOptions(const ScanOptionsRequest& request = {}) const;

  // The preset a sensitivity stands on: "balanced" within 0.03 of 0.5, else "low" within 0.03
  // of 0.2, else "high" within 0.03 of 0.8 (bounds included, differences in double
  // precision); none for any other value, NaN included.
  static std::optional<QString> matchingPreset(double sensitivity);
  // The first of the presets 0.2, 0.5 and 0.8 within 0.03 of `sensitivity`, exactly; else
  // `sensitivity` unchanged.
  static double snapToPreset(double sensitivity);

  bool operator==(const AppSettings&) const = default;
};

// What one read of the store found.
struct AppSettingsReading {
  AppSettings settings;
  // The keys whose stored values were not taken as they were: replaced by the default
  // (another type, out of range, no value name) or cut (a list too long).
  QStringList rejectedKeys;
};

struct AppSettingsChanges {
  std::optional<QStringList> recentLibraries;
  std::optional<QStringList> lastScanRoots;
  std::optional<double> blurSensitivity;
  std::optional<double> duplicateSensitivity;
  std::optional<bool> includeSubfolders;
  std::optional<bool> compareAcrossFolders;
  std::optional<bool> enableJpeg;
  std::optional<bool> enablePng;
  std::optional<bool> enableHeic;
  std::optional<bool> enableTiff;
  std::optional<bool> enableWebp;
  std::optional<bool> enableBmp;
  std::optional<bool> enableRaw;
  std::optional<bool> splitBurstsTab;
  std::optional<bool> hideEverythingElseTab;
  std::optional<bool> showPreviouslyKeptPhotos;
  std::optional<QString> scanDates;
  std::optional<qint64> keepCountSmall;
  std::optional<qint64> keepCountMedium;
  std::optional<qint64> keepCountLarge;
  std::optional<qint64> autoEmptyTrashDays;
  std::optional<AppearanceMode> appearanceMode;
  std::optional<RawJpgPreference> rawJpgPreference;
  std::optional<std::optional<QString>> language;
  std::optional<ReviewSortMode> reviewSortMode;
  std::optional<bool> reviewSortAscending;
  std::optional<TidyReminderCadence> tidyReminder;
};

}  // namespace tovrin::app
