// Puts a folder first on PATH for the life of the guard, so a fake program installed there
// (a /bin/sh script) is found before the system's own.
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include "support/process_alive.h"

namespace tovrin::testing {

class FakeProgramOnPath {
 public:
  explicit FakeProgramOnPath(QString program) : program_(std::move(program)), oldPath_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + oldPath_);
  }
  ~FakeProgramOnPath() { qputenv("PATH", oldPath_); }

  // The guard's folder, first on PATH.
  QString folder() const { return folder_.path(); }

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

  // A script that writes its arguments, each ended by a NUL byte, into `record` (whole or not
  // at all) and then runs `then`; see `recordedArguments`.
  static QByteArray recordingScript(const QString& record, const QByteArray& then = {}) {
    const QByteArray file = QFile::encodeName(record);
    return "printf '%s\\000' \"$@\" > '" + file + ".part'\n/bin/mv '" + file + ".part' '" + file + "'\n" + then;
  }

  // The arguments a recording script wrote into `record`, waiting a few seconds for a program
  // started detached; none when it never ran.
  static QStringList recordedArguments(const QString& record, int waitMs = 5000) {
    for (int waited = 0; !QFile::exists(record) && waited < waitMs; waited += 10) QThread::msleep(10);
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    arguments.removeLast();  // after the last NUL
    return arguments;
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
