/*
 * Chooses the address the update manifest is asked for and judges whether a URL may be used for
 * it; the two functions don't call each other, so the chosen address is returned unchecked.
 */
#include "services/updates/update_endpoint.h"

#include <QHostAddress>

#ifndef TOVRIN_UPDATE_ENDPOINT
#error "TOVRIN_UPDATE_ENDPOINT is defined by app/CMakeLists.txt"
#endif

namespace tovrin::app {

QString defaultUpdateEndpoint() {
  const QString fromEnvironment = qEnvironmentVariable("TOVRIN_UPDATE_ENDPOINT");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QStringLiteral(TOVRIN_UPDATE_ENDPOINT);
}

bool isAllowedUpdateUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  // QHostAddress only parses address literals and looks nothing up, so over http a name other than
  // localhost gives a null address and is refused.
  const QHostAddress address(url.host());
  return !address.isNull() && address.isLoopback();
}

}  // namespace tovrin::app
