// Whether a process still runs, for the tests that check that nothing is left behind.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tovrin::testing {

// True while a process of that id exists and has not ended (a zombie has ended).
inline bool processAlive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

}  // namespace tovrin::testing
