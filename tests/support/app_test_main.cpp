// The main of every test program of App (tests/app/, tests/platform/): the tests run
// offscreen inside a QApplication that sees the project's fonts only, with HOME and the XDG
// folders pointing into a fresh temporary folder, so that no test ever reads or writes the
// real user's files. A test that needs folders of its own sets these variables again; a
// child run keeps its parent's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "support/pinned_fonts.h"

namespace {

void pointHomeAt(const QString& root) {
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {{"HOME", "home"},
                 {"XDG_CONFIG_HOME", "home/.config"},
                 {"XDG_DATA_HOME", "home/.local/share"},
                 {"XDG_CACHE_HOME", "home/.cache"},
                 {"XDG_STATE_HOME", "home/.local/state"},
                 {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& entry : folders) {
    const QString path = root + QLatin1Char('/') + QLatin1String(entry.folder);
    QDir().mkpath(path);
    qputenv(entry.variable, path.toLocal8Bit());
  }
  // Qt accepts a runtime folder only when it belongs to the user alone.
  QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) return EXIT_FAILURE;
  // A child run of this program (support/child_test_run.h) keeps the folders its parent
  // test pointed it at, so that it sees what the parent wrote.
  if (!qEnvironmentVariableIsSet("TOVRIN_TEST_CHILD")) pointHomeAt(home.path());
  ::testing::InitGoogleTest(&argc, argv);
  tovrin::testing::usePinnedFonts();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
