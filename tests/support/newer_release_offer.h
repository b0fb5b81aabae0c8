// Points an update checker at a loopback server whose manifest offers 9.0.0 of "Tovrin" for
// this platform to a running 1.2.0, downloaded from `url` when one is given.
#pragma once

#include <QString>

#include "services/updates/update_checker.h"
#include "support/loopback_http_server.h"

namespace tovrin::testing {

inline void offerNewerRelease(app::UpdateChecker& checker, LoopbackHttpServer& server, const QString& url = {}) {
  const QByteArray download = url.isEmpty() ? QByteArray() : R"(,"url":")" + url.toUtf8() + '"';
  ScriptedResponse newer{200, R"({"schemaVersion":1,"id":"tovrin","productName":"Tovrin",)"
                              R"("linux-x64":{"latest":"9.0.0")" +
                                  download + "}}"};
  newer.contentType = "application/json";
  server.answer(QStringLiteral("/app/updates/manifest.json"), newer);
  checker.setBaseEndpoint(server.url().toString());
  checker.setBundleInfo({QStringLiteral("1.2.0"), QStringLiteral("34")});
}

}  // namespace tovrin::testing
