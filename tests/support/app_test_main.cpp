// The main of every test program of App (tests/app/, tests/platform/, tests/host/): the tests
// run under the fixed conditions of support/ui_harness.h (offscreen, the project's fonts only,
// scale 1, Europe/Berlin, English, animations at their end, the application's look), with HOME
// and the XDG folders pointing into a fresh temporary folder, so that no test ever reads or
// writes the real user's files and none depends on the machine. A test that needs folders of
// its own sets these variables again; a child run keeps its parent's.
//
// Work that fails where nobody awaits it fails the test that was running; a test that expects
// such an error installs a handler of its own (utils/uncaught_async_error.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <exception>

#include "support/ui_harness.h"
#include "theme/app_look.h"
#include "utils/uncaught_async_error.h"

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

void failOnUncaughtError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& uncaught) {
    ADD_FAILURE() << "work nobody awaited failed: " << uncaught.what();
  } catch (...) {
    ADD_FAILURE() << "work nobody awaited failed";
  }
}

}  // namespace

int main(int argc, char** argv) {
  tovrin::testing::prepareUiEnvironment();
  QTemporaryDir home;
  if (!home.isValid()) return EXIT_FAILURE;
  // A child run of this program (support/child_test_run.h) keeps the folders its parent
  // test pointed it at, so that it sees what the parent wrote.
  if (!qEnvironmentVariableIsSet("TOVRIN_TEST_CHILD")) pointHomeAt(home.path());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  tovrin::app::installAppLook();
  tovrin::testing::settleUiApplication();
  tovrin::app::setUncaughtAsyncErrorHandler(failOnUncaughtError);
  return RUN_ALL_TESTS();
}
