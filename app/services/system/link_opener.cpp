/*
 * Both openers await lookUpSchemeHandler, which reduces one run of xdg-mime to three answers. Of
 * these, `none` alone stops them; `unavailable` goes on to the start just as `found` does. The
 * bool they complete with is what startDetached returns, so it tells of the launch and not of what
 * the launched program then does.
 */
#include "services/system/link_opener.h"

#include <QStringList>

namespace tovrin::app {

namespace {

enum class HandlerLookup { found, none, unavailable };

// What `xdg-mime` says of the desktop's default handler of `scheme`.
QCoro::Task<HandlerLookup> lookUpSchemeHandler(QString scheme, platform::ProcessRunner& runner,
                                               std::chrono::milliseconds limit) {
  auto querying = runner.run(
      QStringLiteral("xdg-mime"),
      {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme}, limit);
  const platform::ProcessResult result = co_await querying;
  // This must be tested before succeeded(), or a missing xdg-mime would be taken for a missing
  // handler and the link would be refused.
  if (result.outcome == platform::ProcessResult::Outcome::failedToStart) co_return HandlerLookup::unavailable;
  // A desktop whose lookup fails or hangs would not open the link either.
  if (!result.succeeded() || result.standardOutput.trimmed().isEmpty()) co_return HandlerLookup::none;
  co_return HandlerLookup::found;
}

}  // namespace

QCoro::Task<bool> openLinkOnDesktop(QUrl url, platform::ProcessRunner& runner, std::chrono::milliseconds lookupLimit) {
  if (!url.isValid() || url.isRelative()) co_return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != QStringLiteral("file")) {
    auto looking = lookUpSchemeHandler(scheme, runner, lookupLimit);
    const HandlerLookup handler = co_await looking;
    if (handler == HandlerLookup::none) co_return false;
  }
  // The fully encoded form keeps blanks and non-ASCII characters as %XX, so "a b" in a path is
  // handed over as "a%20b".
  co_return runner.startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

QCoro::Task<bool> composeMailOnDesktop(QString subject, QString body, QString attachment,
                                       platform::ProcessRunner& runner, std::chrono::milliseconds lookupLimit) {
  auto looking = lookUpSchemeHandler(QStringLiteral("mailto"), runner, lookupLimit);
  const HandlerLookup handler = co_await looking;
  if (handler == HandlerLookup::none) co_return false;
  co_return runner.startDetached(
      QStringLiteral("xdg-email"),
      {QStringLiteral("--subject"), subject, QStringLiteral("--body"), body, QStringLiteral("--attach"), attachment});
}

}  // namespace tovrin::app
