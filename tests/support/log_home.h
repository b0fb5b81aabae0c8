// A fresh application home for each diagnostics test: XDG_CONFIG_HOME (the preferences) and
// XDG_DATA_HOME (the application-support folder with its "logs") point into temporary folders
// for the test's lifetime; plus readers of what the log and the breadcrumb wrote.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/system/app_support_root.h"
#include "support/preferences_home.h"

namespace tovrin::testing {

using Json = nlohmann::ordered_json;

class LogHomeTest : public PreferencesTest {
 protected:
  LogHomeTest() { qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit()); }

  static QString logFolder() { return app::AppSupportRoot::platformFolder() + QStringLiteral("/logs"); }
  static QString currentLog() { return logFolder() + QStringLiteral("/tovrin.log"); }
  static QString rotatedLog() { return logFolder() + QStringLiteral("/tovrin.1.log"); }
  static QString breadcrumbFile() { return logFolder() + QStringLiteral("/session.json"); }

  // Points the data folder below a regular file, where no folder can be made.
  void makeDataHomeUnmakeable() { pointBelowAFile("XDG_DATA_HOME"); }
  // The same for the preferences' folder: the preferences cannot be written.
  void makeConfigHomeUnmakeable() { pointBelowAFile("XDG_CONFIG_HOME"); }

  // Every line of the file parsed; a line that is no JSON fails the test.
  static QList<Json> jsonLines(const QString& path) {
    QList<Json> lines;
    for (const QByteArray& line : fileBytes(path).split('\n')) {
      if (line.isEmpty()) continue;
      Json json = Json::parse(line.toStdString(), nullptr, false);
      EXPECT_FALSE(json.is_discarded()) << "not JSON: " << line.toStdString();
      lines.append(json);
    }
    return lines;
  }

  // The event names of the file's lines, in order.
  static QStringList eventsIn(const QString& path) {
    QStringList events;
    for (const Json& line : jsonLines(path)) events.append(QString::fromStdString(line.value("ev", "")));
    return events;
  }

 private:
  void pointBelowAFile(const char* variable) {
    const QString blocker = dataHome_.filePath(QStringLiteral("a-file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    qputenv(variable, (blocker + QStringLiteral("/below")).toLocal8Bit());
  }

  QTemporaryDir dataHome_;
};

// The keys of a JSON object, in its order.
inline std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

}  // namespace tovrin::testing
