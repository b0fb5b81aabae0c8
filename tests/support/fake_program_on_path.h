// Puts a folder first on PATH for the life of the guard, so a fake program installed there
// (a /bin/sh script) is found before the system's own.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>
#include <gtest/gtest.h>

#include "support/process_alive.h"

namespace tovrin::testing {

class FakeProgramOnPath {
 public:
  explicit FakeProgramOnPath(QString program) : program_(std::move(program)), oldPath_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + oldPath_);
  }
  ~FakeProgramOnPath() { qputenv("PATH", oldPath_); }

  // A path in the guard's folder, for files the fake writes.
  QString file(const QString& name) const { return folder_.filePath(name); }

  // Installs `script` (a /bin/sh body) as the program.
  void install(const QByteArray& script) const {
    QFile program(file(program_));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n" + script);
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // Leaves only the (empty) folder on PATH, so the program cannot be found.
  void hideEveryProgram() const { qputenv("PATH", QFile::encodeName(folder_.path())); }

  // A script that records its own id and a sleeping child's in `pidFile` and waits for the
  // child far beyond any limit; see `expectNoneAlive`.
  static QByteArray hangingScript(const QString& pidFile) {
    const QByteArray file = QFile::encodeName(pidFile);
    return "echo $$ > '" + file + "'\nsleep 10 &\necho $! >> '" + file + "'\nwait\n";
  }

  // Every process id listed in `pidFile` has ended (a killed one may take a moment to be
  // reaped by its parent).
  static void expectNoneAlive(const QString& pidFile) {
    QFile pids(pidFile);
    ASSERT_TRUE(pids.open(QIODevice::ReadOnly));
    const QList<QByteArray> ids = pids.readAll().split('\n');
    ASSERT_GE(ids.size(), 2);
    for (const QByteArray& id : ids) {
      if (id.isEmpty()) continue;
      const qint64 pid = id.toLongLong();
      for (int i = 0; i < 100 && processAlive(pid); ++i) QThread::msleep(20);
      EXPECT_FALSE(processAlive(pid)) << pid;
    }
  }

 private:
  QTemporaryDir folder_;
  QString program_;
  QByteArray oldPath_;
};

}  // namespace tovrin::testing
