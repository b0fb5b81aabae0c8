// The log's pair of files: appending counts characters plus the newline, and the line that
// would carry the count past 1,048,576 rotates the file first.
#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QFile>
#include <QTemporaryDir>

#include "services/diagnostics/rotating_log_file.h"

namespace tovrin::app {
namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so tests that care about
// absence ask QFile::exists.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because a fatal assertion leaves the function with a plain return. It leaves this
// helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each test gets a fixture of its own, and so an empty folder that is deleted with it.
class RotatingLogFileTest : public ::testing::Test {
 protected:
  QString current() const { return folder_.filePath("tovrin.log"); }
  QString rotated() const { return folder_.filePath("tovrin.1.log"); }

 private:
  QTemporaryDir folder_;
};

TEST_F(RotatingLogFileTest, TheLineThatWouldPassTheLimitRotatesFirst) {
  const struct {
    const char* name;
    qsizetype lineCharacters;
    bool rotates;
    qint64 countAfter;
  } cases[] = {
      {"575 characters reach the limit exactly", 575, false, 1'048'576},
      {"576 characters rotate and start the new file", 576, true, 577},
  };
  for (const auto& testCase : cases) {
    QFile::remove(rotated());
    writeBytes(current(), "older line\n");
    // The count starts from the number given, not from the 11 bytes on disk, so the limit is
    // reached without writing a megabyte. 1,048,000 + 575 + 1 for the newline is exactly 1,048,576
    // and stays; one character more would pass it, so the file moves first and the new count is
    // 576 + 1 = 577.
    RotatingLogFile files(current(), rotated(), 1'048'000);
    const QByteArray line(testCase.lineCharacters, 'x');
    files.append(line);

    EXPECT_EQ(files.runningSize(), testCase.countAfter) << testCase.name;
    EXPECT_EQ(QFile::exists(rotated()), testCase.rotates) << testCase.name;
    if (testCase.rotates) {
      EXPECT_EQ(bytesOf(rotated()), "older line\n") << testCase.name;
      EXPECT_EQ(bytesOf(current()), line + '\n') << testCase.name;
    } else {
      EXPECT_EQ(bytesOf(current()), "older line\n" + line + '\n') << testCase.name;
    }
  }
}

TEST_F(RotatingLogFileTest, CountsCharactersAndKeepsOneOlderGeneration) {
  RotatingLogFile files(current(), rotated(), 0);
  const QByteArray twoByteCharacters = QString(10, QChar(0xE9)).toUtf8();  // 10 characters, 20 bytes
  files.append(twoByteCharacters);
  // 10 characters and the newline; counting bytes would give 21.
  EXPECT_EQ(files.runningSize(), 11);
  EXPECT_TRUE(QByteArrayView(bytesOf(current())).isValidUtf8());

  files.rotate();
  EXPECT_EQ(files.runningSize(), 0);
  files.append("second");
  // The first rotation put the 2-byte characters into the rotated file, so this one has to
  // overwrite an existing file.
  files.rotate();
  EXPECT_EQ(bytesOf(rotated()), "second\n") << "the rotated file is replaced, not appended to";
  EXPECT_FALSE(QFile::exists(current())) << "the next append makes a fresh current file";
}

TEST_F(RotatingLogFileTest, AFailedAppendLosesTheLineAndKeepsTheCount) {
  // The path uses the log file's name as a folder that does not exist, so opening it fails whoever
  // runs the test.
  RotatingLogFile files(current() + "/missing-folder/tovrin.log", rotated(), 42);
  files.append("lost");
  EXPECT_EQ(files.runningSize(), 42);

  // Rotating with nothing to move still starts the count again.
  files.rotate();
  EXPECT_EQ(files.runningSize(), 0);
}

}  // namespace
}  // namespace tovrin::app
