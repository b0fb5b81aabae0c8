/*
 * Builds the argument list with the path last, as df expects its operands after the options, and
 * turns each failed run into nullopt.
 */
#include "services/system/df_command.h"

#include <chrono>

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDfLimit = 3s;

}  // namespace

QCoro::Task<std::optional<QString>> runDf(QStringList options, QString path, platform::ProcessRunner& runner) {
  if (path.startsWith(QLatin1Char('-'))) path.prepend(QStringLiteral("./"));
  const QString program = QStringLiteral("df");
  QStringList arguments = std::move(options);
  arguments.append(path);
  QCoro::Task<platform::ProcessResult> running = runner.run(program, arguments, kDfLimit);
  const platform::ProcessResult result = co_await running;
  if (!result.succeeded()) co_return std::nullopt;
  // Bytes that are not valid UTF-8 become replacement characters; they do not make the call fail.
  co_return QString::fromUtf8(result.standardOutput);
}

}  // namespace tovrin::app
