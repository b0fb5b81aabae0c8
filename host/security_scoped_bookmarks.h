// The host's end of "tovrin_app/security_scoped_bookmarks": folder bookmarks
// (platform/folder_bookmark.h) made, opened and closed for the user interface.
//
//   "create"         {"path"}     -> bookmark text; "BAD_ARGS" "path missing";
//                                    "CREATE_FAILED" with the system's error text
//   "startAccessing" {"bookmark"} -> {"path"} (+ "bookmark", a fresh one, when it was stale),
//                                    or null when it resolves to no folder;
//                                    "BAD_ARGS" "bookmark missing" (also for text not base64)
//   "stopAccessing"  {"path"}     -> null, always
//
// Access is bookkeeping here (nothing on this platform grants or withdraws it): a path is
// active from its first start to its stop; a second start adds nothing.
//
// Threads: the UI thread only; every answer is given inside the handler.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/method_channel_registry.h"

namespace tovrin::host {

class SecurityScopedBookmarks {
 public:
  // Makes the channel's state and installs its handler in `registry`, which keeps it alive.
  // Answers the state, for tests that look at the active paths.
  static std::shared_ptr<SecurityScopedBookmarks> registerWith(platform::MethodChannelRegistry& registry);

  void handle(const platform::MethodCall& call, const platform::MethodReply& reply);

  // The paths whose access has started and not stopped, sorted.
  QStringList activePaths() const;
  // How many accesses were ever started.
  int accessesStarted() const { return accessesStarted_; }

 private:
  void create(const QVariant& arguments, const platform::MethodReply& reply) const;
  void startAccessing(const QVariant& arguments, const platform::MethodReply& reply);
  void stopAccessing(const QVariant& arguments, const platform::MethodReply& reply);

  QSet<QString> active_;
  int accessesStarted_ = 0;
};

}  // namespace tovrin::host
