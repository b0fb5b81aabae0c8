/*
 * Turns folder paths into bookmark text and back for the user interface. handle() picks the
 * operation by method name, and each branch replies before it returns. Starting and stopping share
 * one set of active paths, keyed by the path a bookmark resolved to, so a stop must name the path
 * that the start answered.
 */
#include "host/security_scoped_bookmarks.h"

#include <algorithm>

#include "host/channel_arguments.h"
#include "platform/channel_names.h"
#include "platform/folder_bookmark.h"
#include "platform/method_channel.h"

namespace tovrin::host {

namespace bookmark_names = platform::channels::security_scoped_bookmarks;

std::shared_ptr<SecurityScopedBookmarks> SecurityScopedBookmarks::registerWith(
    platform::MethodChannelRegistry& registry) {
  auto self = std::make_shared<SecurityScopedBookmarks>();
  // The handler holds a shared pointer, so the state lives on when the caller drops the returned
  // one.
  platform::MethodChannel(QString::fromLatin1(bookmark_names::kName), registry)
      .setMethodCallHandler(
          [self](const platform::MethodCall& call, platform::MethodReply reply) { self->handle(call, reply); });
  return self;
}

void SecurityScopedBookmarks::handle(const platform::MethodCall& call, const platform::MethodReply& reply) {
  if (call.method == QLatin1String(bookmark_names::kCreate)) {
    create(call.arguments, reply);
  } else if (call.method == QLatin1String(bookmark_names::kStartAccessing)) {
    startAccessing(call.arguments, reply);
  } else if (call.method == QLatin1String(bookmark_names::kStopAccessing)) {
    stopAccessing(call.arguments, reply);
  } else {
    reply.notImplemented();
  }
}

QStringList SecurityScopedBookmarks::activePaths() const {
  // A QSet has no fixed order; sorting makes the answer repeatable.
  QStringList paths(active_.cbegin(), active_.cend());
  std::sort(paths.begin(), paths.end());
  return paths;
}

void SecurityScopedBookmarks::create(const QVariant& arguments, const platform::MethodReply& reply) const {
  const std::optional<QString> path = textArgument(arguments, QStringLiteral("path"));
  if (!path) return reply.error(QString::fromLatin1(bookmark_names::kBadArgs), QStringLiteral("path missing"));
  const platform::FolderBookmarkCreation made = platform::createFolderBookmark(*path);
  // An empty bookmark is the sign of failure here, and only then is the error text used.
  if (made.bookmark.isEmpty()) return reply.error(QString::fromLatin1(bookmark_names::kCreateFailed), made.error);
  reply.success(made.bookmark);
}

void SecurityScopedBookmarks::startAccessing(const QVariant& arguments, const platform::MethodReply& reply) {
  const std::optional<QString> text = textArgument(arguments, QStringLiteral("bookmark"));
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(text.value_or(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // Missing text was decoded above as an empty string, which decodes without error, so `text` has
  // to be tested as well.
  if (!text || !decoded) {
    return reply.error(QString::fromLatin1(bookmark_names::kBadArgs), QStringLiteral("bookmark missing"));
  }
  const std::optional<platform::ResolvedFolderBookmark> resolved = platform::resolveFolderBookmark(*decoded);
  if (!resolved) return reply.success();

  // Starts do not nest: start, start, stop on one path leaves it inactive with a count of 1, while
  // start, stop, start counts 2.
  if (!active_.contains(resolved->path)) {
    active_.insert(resolved->path);
    ++accessesStarted_;
  }
  QVariantMap result{{QStringLiteral("path"), resolved->path}};
  // A stale bookmark still opens its folder. When no fresh one can be made, the key is left out
  // and the start succeeds all the same.
  if (resolved->stale) {
    const platform::FolderBookmarkCreation fresh = platform::createFolderBookmark(resolved->path);
    if (!fresh.bookmark.isEmpty()) result.insert(QStringLiteral("bookmark"), fresh.bookmark);
  }
  reply.success(result);
}

void SecurityScopedBookmarks::stopAccessing(const QVariant& arguments, const platform::MethodReply& reply) {
  // A missing path or one that is not active changes nothing, so a stop may be repeated.
  if (const std::optional<QString> path = textArgument(arguments, QStringLiteral("path"))) active_.remove(*path);
  reply.success();
}

}  // namespace tovrin::host
