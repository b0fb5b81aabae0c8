// A fresh, empty preferences store for each test: XDG_CONFIG_HOME points into a temporary
// folder for the test's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "services/settings/preferences_store.h"

namespace tovrin::testing {

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit()); }

  // The preferences file of this test.
  QString preferencesPath() const { return app::PreferencesStore::defaultPath(); }

  // Writes `bytes` as the preferences file, as another program (or a crash) might have.
  void writePreferencesFile(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(preferencesPath()).absolutePath());
    QFile file(preferencesPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // Rewrites the file with the same entries and one more byte, so that the next store reads
  // it from disk: QSettings keeps what a store wrote in a process-wide cache and skips
  // reading a file that has not changed since.
  void forceReadFromDisk() const { writePreferencesFile(fileBytes(preferencesPath()) + "\n"); }

  // The preferences file's inode, 0 when it does not exist: every write of the store puts a
  // new file in place, so an unchanged inode means nothing was written.
  ino_t preferencesFileInode() const {
    struct stat info {};
    return ::stat(preferencesPath().toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
  }

  // The bytes of a file; empty when it does not exist.
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir configHome_;
};

}  // namespace tovrin::testing
