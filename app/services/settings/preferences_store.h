// The preferences store: the user's settings and the keys the services keep, in one JSON
// file, $XDG_CONFIG_HOME/QuorvelWorks/Tovrin.json (json_settings_format.h keeps the types).
//
// A PreferencesStore is the file opened for one batch of reads and writes: open it, read and
// write any number of keys, then `sync`. Opening it blocks on file I/O, so the user interface
// reaches it through `Preferences::batch` (preferences.h), which runs the batch on the
// store's worker thread. Writes are atomic: the file is replaced by a complete new one, and
// concurrent stores merge their changes key by key (the later write of a key wins).
//
// A file that is no JSON object cannot be read, and QSettings refuses to write over a file it
// could not read; so opening moves such a file aside ("Tovrin.json.damaged", then
// "Tovrin.json.damaged-2", ...; never overwritten) and starts with an empty store.
//
// Not thread-safe: one thread uses a store; several stores may be open at once.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tovrin::app {

// A failure of the preferences file that the mend does not cover: it cannot be read or
// written (permissions, a full disk).
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreferencesStore {
 public:
  // The file's path: $XDG_CONFIG_HOME (else ~/.config) + "/QuorvelWorks/Tovrin.json",
  // evaluated afresh at each call.
  static QString defaultPath();

  // Opens the file at `path` (created at the first sync when missing), after moving it aside
  // when it is damaged. Throws PreferencesError when it cannot be read.
  explicit PreferencesStore(const QString& path = defaultPath());
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // The stored value, with the type it was written with; invalid when the key is missing.
  QVariant value(const QString& key) const;
  bool contains(const QString& key) const;
  void setValue(const QString& key, const QVariant& value);
  void remove(const QString& key);

  // Writes the changes made through this store to the file. Throws PreferencesError when it
  // cannot be written, or a value has no form in the file (json_settings_format.h).
  void sync();

  const QString& path() const { return path_; }
  // Where opening moved a damaged file, if it did.
  const std::optional<QString>& movedAsidePath() const { return movedAside_; }

 private:
  QString path_;
  std::optional<QString> movedAside_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace tovrin::app
