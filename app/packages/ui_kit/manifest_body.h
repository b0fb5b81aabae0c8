// Decoding the manifest's response body by its content type.
#pragma once

#include <QByteArray>
#include <QString>

namespace tovrin::app {

// `body` as text: in the charset the content type names when it names one (Latin-1 when
// that charset is unknown), as UTF-8 for "application/json" without a charset, and as
// Latin-1 for any other or no content type.
QString decodeManifestBody(const QByteArray& body, const QByteArray& contentType);

}  // namespace tovrin::app
