// Errors of work nobody awaits: an installed handler gets each of them, and
// without one they are logged to the diagnostics log as "uncaught_async_error".
#include "utils/uncaught_async_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bridge_client/kernel_errors.h"
#include "services/diagnostics/diagnostics_log.h"
#include "support/await_task.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

class UncaughtAsyncErrorTest : public testing::LogHomeTest {};

TEST_F(UncaughtAsyncErrorTest, AHandlerGetsTheErrorsAndWithoutOneTheyAreLogged) {
  std::vector<std::string> handled;
  setUncaughtAsyncErrorHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      handled.push_back(caught.what());
    }
  });
  reportUncaughtAsyncError(std::make_exception_ptr(std::runtime_error("first")));
  reportUncaughtAsyncError(nullptr);
  EXPECT_EQ(handled, std::vector<std::string>{"first"});

  setUncaughtAsyncErrorHandler({});
  reportUncaughtAsyncError(std::make_exception_ptr(KernelLibPanicException("failed to persist scan results")));
  testing::awaitTask(DiagnosticsLog::instance().init());
  const QList<testing::Json> lines = jsonLines(currentLog());
  ASSERT_EQ(lines.size(), 2);  // the header, then the held line
  EXPECT_EQ(lines[1]["ev"], "uncaught_async_error");
  EXPECT_EQ(lines[1]["lvl"], "error");
  EXPECT_EQ(lines[1]["f"]["error"], "KernelLibPanicException(failed to persist scan results)");
  EXPECT_EQ(handled.size(), 1u);
}

}  // namespace
}  // namespace tovrin::app
