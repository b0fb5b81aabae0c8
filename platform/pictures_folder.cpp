/*
 * Works out the Pictures folder from the environment and the text of user-dirs.dirs.
 * picturesFolder settles the home and the configuration folder, then picturesDirFromUserDirs runs
 * the file's lines through quotedValue and turns the value found into a path. Where that gives
 * nothing, the answer is Pictures below the home.
 */
#include "platform/pictures_folder.h"

#include <QDir>
#include <QFile>

namespace tovrin::platform {

namespace {

constexpr qint64 kUserDirsLimit = 64 * 1024;  // the file is a dozen lines

std::optional<QString> nonEmpty(const Environment& environment, const char* name) {
  std::optional<QString> value = environment.value(QString::fromLatin1(name));
  // Set but empty counts as unset, so callers have one case to test.
  if (value && value->isEmpty()) value.reset();
  return value;
}

// The quoted value of `line` after `key=`; nothing when the line is another one.
std::optional<QString> quotedValue(const QString& line, const QString& key) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(key + u'=')) return std::nullopt;
  const QString rest = trimmed.mid(key.size() + 1);
  // The size test stops a lone quote from serving as both the opening and the closing one.
  if (rest.size() < 2 || !rest.startsWith(u'"') || !rest.endsWith(u'"')) return std::nullopt;
  QString value;
  const QString inner = rest.mid(1, rest.size() - 2);
  for (qsizetype i = 0; i < inner.size(); ++i) {
    if (inner[i] == u'\\' && i + 1 < inner.size()) ++i;  // a backslash quotes the next character
    value.append(inner[i]);
  }
  return value;
}

}  // namespace

std::optional<QString> picturesDirFromUserDirs(const QByteArray& userDirs, const QString& home) {
  std::optional<QString> found;
  for (const QString& line : QString::fromUtf8(userDirs).split(u'\n')) {
    // The last well-formed line wins; a malformed one after it does not undo it.
    if (std::optional<QString> value = quotedValue(line, QStringLiteral("XDG_PICTURES_DIR"))) found = value;
  }
  if (!found) return std::nullopt;
  QString path;
  if (found->startsWith(QStringLiteral("$HOME"))) {
    const QString rest = found->mid(5);
    // "$HOMEX/a" is refused here, while a bare "$HOME" leaves an empty rest and falls to the home
    // test below.
    if (!rest.isEmpty() && !rest.startsWith(u'/')) return std::nullopt;
    path = home + rest;
  } else if (found->startsWith(u'/')) {
    path = *found;
  } else {
    return std::nullopt;
  }
  path = QDir::cleanPath(path);
  // Cleaning both sides makes "$HOME/" equal to the home too.
  if (path == QDir::cleanPath(home)) return std::nullopt;
  return path;
}

std::optional<QString> picturesFolder(const Environment& environment) {
  const std::optional<QString> home = nonEmpty(environment, "HOME");
  if (!home) return std::nullopt;
  const QString config = nonEmpty(environment, "XDG_CONFIG_HOME").value_or(*home + QStringLiteral("/.config"));
  QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
  if (userDirs.open(QIODevice::ReadOnly)) {
    if (std::optional<QString> configured = picturesDirFromUserDirs(userDirs.read(kUserDirsLimit), *home)) {
      return configured;
    }
  }
  return QDir::cleanPath(*home + QStringLiteral("/Pictures"));
}

}  // namespace tovrin::platform
