/*
 * Keeps the preferences in one JSON file through QSettings with a custom format. Opening first
 * checks the file itself and moves a damaged one aside under a new name, so that QSettings then
 * starts empty and the old content is kept. Values are read and set through QSettings, and sync is
 * the step that reports a failed write by throwing.
 */
#include "services/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "services/json_settings_format.h"

namespace tovrin::app {

namespace {

// Moves the file at `path` to the first free name "<path>.damaged", "<path>.damaged-2", ...
// and answers that name; nullopt when it could not be moved.
std::optional<QString> moveAside(const QString& path) {
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const QString target = path + QStringLiteral(".damaged") + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
    if (QFileInfo::exists(target)) continue;
    // QFile::rename never replaces an existing file.
    if (QFile::rename(path, target)) return target;
    // A failed rename with the source still present goes on to the next name, since another
    // process may have taken this one after the check. After 999 names the function gives up.
    if (!QFileInfo::exists(path)) return std::nullopt;
  }
  return std::nullopt;
}

// Moves the file aside when it exists and is no JSON object; answers where it went.
std::optional<QString> setAsideIfDamaged(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  // A file that cannot be opened is not treated as damaged: it stays where it is and the caller
  // gets an error.
  if (!file.open(QIODevice::ReadOnly)) {
    throw PreferencesError("cannot read the preferences file " + path.toStdString() + ": " +
                           file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  // Closed before the move, because Windows refuses to rename an open file.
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
  // Created in the body, after the initialisers, so that a damaged file is gone before QSettings
  // reads the path.
  settings_ = std::make_unique<QSettings>(path_, jsonSettingsFormat());
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesError("cannot read the preferences file " + path_.toStdString());
  }
}

// Destroying QSettings writes pending changes without reporting a failure; call sync first to
// learn of one.
PreferencesStore::~PreferencesStore() = default;

QVariant PreferencesStore::value(const QString& key) const { return settings_->value(key); }

bool PreferencesStore::contains(const QString& key) const { return settings_->contains(key); }

void PreferencesStore::setValue(const QString& key, const QVariant& value) { settings_->setValue(key, value); }

// QSettings also drops the keys below this one: removing "a" removes "a/b" too.
void PreferencesStore::remove(const QString& key) { settings_->remove(key); }

void PreferencesStore::sync() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw PreferencesError("cannot write the preferences file " + path_.toStdString());
  }
}

}  // namespace tovrin::app
