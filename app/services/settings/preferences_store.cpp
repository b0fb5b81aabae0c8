/*
 * Examines the file before QSettings sees it: opening parses the raw bytes, moves a damaged file
 * aside and only then builds the QSettings that the other methods forward to. Changes wait in that
 * QSettings until sync. Its failures are read from its status, at opening and after a sync, and
 * leave as PreferencesError.
 */
#include "services/settings/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "services/settings/json_settings_format.h"
#include "utils/move_aside.h"

namespace tovrin::app {

namespace {

// Moves the file aside when it exists and is no JSON object, or one beyond the format's
// bounds; answers where it went.
std::optional<QString> setAsideIfDamaged(const QString& path) {
  QFile file(path);
  // A missing file is an empty store, not an error.
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    throw PreferencesError("cannot read the preferences file " + path.toStdString() + ": " +
                           file.errorString().toStdString());
  }
  const QByteArray bytes = readJsonSettingsBytes(file);
  file.close();
  if (parseJsonSettings(bytes)) return std::nullopt;
  std::optional<QString> target = moveAside(path);
  if (!target) throw PreferencesError("cannot move the damaged preferences file " + path.toStdString() + " aside");
  return target;
}

}  // namespace

QString PreferencesStore::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/QuorvelWorks/Tovrin.json");
}

PreferencesStore::PreferencesStore(const QString& path) : path_(path), movedAside_(setAsideIfDamaged(path)) {
  // Must come after the check in the initializer list, because QSettings reads the file while it
  // is being constructed.
  settings_ = std::make_unique<QSettings>(path_, jsonSettingsFormat());
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesError("cannot read the preferences file " + path_.toStdString());
  }
}

PreferencesStore::~PreferencesStore() = default;

QVariant PreferencesStore::value(const QString& key) const { return settings_->value(key); }

bool PreferencesStore::contains(const QString& key) const { return settings_->contains(key); }

void PreferencesStore::setValue(const QString& key, const QVariant& value) { settings_->setValue(key, value); }

void PreferencesStore::remove(const QString& key) { settings_->remove(key); }

void PreferencesStore::sync() {
  // The folder may be missing on a first run; mkpath creates it with its parents and changes
  // nothing when it exists.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  settings_->sync();
  // QSettings::sync returns nothing, so a failed write shows only in the status.
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesError("cannot write the preferences file " + path_.toStdString());
  }
}

}  // namespace tovrin::app
